/*
 * Counts nested busy scopes: only the outermost enter disables the page area and shows the wait
 * cursor, and only its matching leave restores both.
 */
#include "busyguard.h"

#include <QGuiApplication>

namespace kesta {

void BusyState::enter()
{
    if (m_depth++ == 0) {
        if (m_area)
            m_area->setEnabled(false);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void BusyState::leave()
{
    if (m_depth == 0)
        return;
    if (--m_depth == 0) {
        if (m_area)
            m_area->setEnabled(true);
        QGuiApplication::restoreOverrideCursor();
    }
}

} // namespace kesta
