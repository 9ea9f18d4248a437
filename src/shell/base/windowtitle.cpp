#include "windowtitle.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QScreen>
#include <QVariant>
#include <QWidget>

namespace kesta {

namespace {

// The window's icon and its close button (and a margin on each side): what
// the usual title bars put beside the title.
constexpr int kTitleBarExtras = 110;

void widen(QWidget *window)
{
    // Title bars draw a little larger and bold, as most window managers do.
    QFont font = QApplication::font();
    font.setBold(true);
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 1.1);
    int need = QFontMetrics(font).horizontalAdvance(window->windowTitle()) + kTitleBarExtras;
    if (const QScreen *screen = window->screen())
        need = std::min(need, screen->availableGeometry().width());
    // A layout that sets the window's least size itself (Qt's input dialog
    // makes one as it shows) would take the width back; by default a layout
    // keeps a least size set here.
    if (QLayout *layout = window->layout())
        layout->setSizeConstraint(QLayout::SetDefaultConstraint);
    window->setMinimumWidth(std::max(need, window->minimumSizeHint().width()));
    if (window->width() < window->minimumWidth())
        window->resize(window->minimumWidth(), window->height());
}

// Widens the window again whenever it shows or its title changes.
class TitleKeeper : public QObject
{
public:
    explicit TitleKeeper(QWidget *window)
        : QObject(window)
    {
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::WindowTitleChange)
            widen(static_cast<QWidget *>(watched));
        return false;
    }
};

} // namespace

void keepTitleWhole(QWidget *window)
{
    if (!window)
        return;
    static const char *const kKept = "kestaTitleKept";
    if (!window->property(kKept).toBool()) {
        window->setProperty(kKept, true);
        window->installEventFilter(new TitleKeeper(window));
    }
    widen(window);
}

} // namespace kesta
