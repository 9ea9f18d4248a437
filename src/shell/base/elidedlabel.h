#pragma once
// A one-line label that shows as much of its text as fits, the middle of the
// rest left out ("…"), so that a long path keeps its folder's start and its
// file name; the whole text is its tooltip. It asks for no width of its own:
// a long text never widens the layout it is in.

#include <QLabel>

namespace kesta {

class ElidedLabel : public QLabel
{
public:
    explicit ElidedLabel(QWidget *parent = nullptr);
    void setFullText(const QString &text);
    QString fullText() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void elide();

    QString m_full;
};

} // namespace kesta
