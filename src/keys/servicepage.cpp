#include "servicepage.h"

namespace kesta {

ServicePage::ServicePage(AppContext &ctx, QWidget *parent)
    : QWidget(parent)
    , m_ctx(ctx)
{
}

} // namespace kesta
