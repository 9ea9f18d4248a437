#include "configpage.h"

namespace kesta {

ConfigPage::ConfigPage(AppContext &ctx, QWidget *parent)
    : QWidget(parent)
    , m_ctx(ctx)
{
}

} // namespace kesta
