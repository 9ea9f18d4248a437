#pragma once
// While an operator-started operation runs, the main page area is disabled
// and the busy cursor shows; both come back on every path out of the scope.

#include <QPointer>
#include <QWidget>

namespace kesta {

class BusyState
{
public:
    void setPageArea(QWidget *w) { m_area = w; }
    bool busy() const { return m_depth > 0; }
    void enter();
    void leave();

private:
    QPointer<QWidget> m_area;
    int m_depth = 0;
};

class BusyGuard
{
public:
    explicit BusyGuard(BusyState *state) : m_state(state) { if (m_state) m_state->enter(); }
    ~BusyGuard() { if (m_state) m_state->leave(); }
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;

private:
    BusyState *m_state;
};

} // namespace kesta
