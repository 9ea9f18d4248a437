/*
 * Builds the events page widget, keeping a reference to the application context.
 */
#include "eventspage.h"

namespace kesta {

EventsPage::EventsPage(AppContext &ctx, QWidget *parent)
    : QWidget(parent)
    , m_ctx(ctx)
{
}

} // namespace kesta
