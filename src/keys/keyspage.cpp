#include "keyspage.h"

namespace kesta {

KeysPage::KeysPage(AppContext &ctx, QWidget *parent)
    : QWidget(parent)
    , m_ctx(ctx)
{
}

} // namespace kesta
