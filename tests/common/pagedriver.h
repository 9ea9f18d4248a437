#pragma once
// Drives pages the way an operator finds their controls: by object name.
// The pages keep their widgets to themselves; a test looks them up here.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QWidget>
#include <QtGlobal>

namespace kesta::test {

// The widget of this type and name under root; the test program stops,
// naming it, when there is none.
template <class W = QWidget>
W *widgetNamed(const QObject *root, const QString &name)
{
    W *w = root ? root->findChild<W *>(name) : nullptr;
    if (!w)
        qFatal("no %s named \"%s\"", W::staticMetaObject.className(), qPrintable(name));
    return w;
}

template <class W = QWidget>
W *named(const QObject *root, const char *name)
{
    return widgetNamed<W>(root, QLatin1String(name));
}

// The base of a page's widget list for tests: each accessor names one widget.
class NamedChildren
{
public:
    explicit NamedChildren(const QObject *root)
        : m_root(root)
    {
    }

protected:
    template <class T>
    T *get(const char *name) const
    {
        return named<T>(m_root, name);
    }

private:
    const QObject *m_root;
};

// The page the configuration page shows now (of its pages, one at a time).
inline QWidget *shownPage(const QObject *configPage)
{
    return widgetNamed<QTabWidget>(configPage, QStringLiteral("PageControl2"))->currentWidget();
}

// A door page of the configuration page (access point 1 or 2), driven by the
// names its controls have on the page of access point 1; on the page of
// access point 2 the same controls end in "_a".
struct DoorPageDriver
{
    DoorPageDriver(const QObject *configPage, int ap)
        : page(widgetNamed(configPage, ap == 2 ? QStringLiteral("TabSheet7") : QStringLiteral("TabSheet6")))
        , second(ap == 2)
    {
    }

    template <class W>
    W *control(const char *name) const
    {
        return widgetNamed<W>(page, QLatin1String(name) + (second ? QStringLiteral("_a") : QString()));
    }
    QComboBox *combo(const char *name) const { return control<QComboBox>(name); }
    QSpinBox *spin(const char *name) const { return control<QSpinBox>(name); }
    QLabel *label(const char *name) const { return control<QLabel>(name); }
    // The working-mode button.
    QPushButton *modeButton() const
    {
        return widgetNamed<QPushButton>(page, second ? QStringLiteral("Button24") : QStringLiteral("Button12"));
    }

    QWidget *page;
    bool second;
};

} // namespace kesta::test
