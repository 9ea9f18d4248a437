#pragma once
// Placeholder page; its issue fills it.

#include "appcontext.h"

#include <QWidget>

namespace kesta {

class KeysPage : public QWidget
{
    Q_OBJECT
public:
    explicit KeysPage(AppContext &ctx, QWidget *parent = nullptr);

private:
    AppContext &m_ctx;
};

} // namespace kesta
