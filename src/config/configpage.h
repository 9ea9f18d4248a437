#pragma once
// Placeholder page; its issue fills it.

#include "appcontext.h"

#include <QWidget>

namespace kesta {

class ConfigPage : public QWidget
{
    Q_OBJECT
public:
    explicit ConfigPage(AppContext &ctx, QWidget *parent = nullptr);

private:
    AppContext &m_ctx;
};

} // namespace kesta
