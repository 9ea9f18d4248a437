#include "converterpageview.h"

#include "appsettings.h"
#include "pagewidgets.h"
#include "prompt.h"
#include "sequenceeditordialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace kesta {

namespace {

void showSpin(QSpinBox *b, const SpinState &s)
{
    b->setRange(s.min, s.max);
    b->setValue(s.value);
    b->setEnabled(s.enabled);
}

} // namespace

QComboBox *ConverterPageView::combo(const char *name, const QStringList &items)
{
    QComboBox *c = pagewidgets::choiceBox(this, QLatin1String(name), items);
    connect(c, &QComboBox::activated, this, [this] {
        if (!m_updating)
            collect();
    });
    return c;
}

QSpinBox *ConverterPageView::spin(const char *name, void (ConverterPageView::*handler)(int))
{
    auto *b = new QSpinBox(this);
    b->setObjectName(QLatin1String(name));
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A typed number counts when it is complete, not digit by digit.
    b->setKeyboardTracking(false);
    connect(b, &QSpinBox::valueChanged, this, [this, handler](int v) {
        if (!m_updating)
            (this->*handler)(v);
    });
    return b;
}

QWidget *ConverterPageView::sequenceField(int tip, const char *name, QLineEdit **edit, QToolButton **button,
                                          void (ConverterPageView::*handler)())
{
    auto *e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(ConverterRecord::kSequenceHexChars);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,16}")), e));
    e->setFont(QFont(QStringLiteral("monospace")));
    connect(e, &QLineEdit::textEdited, this, [this] { collect(); });
    auto *b = new QToolButton(this);
    b->setObjectName(QLatin1String(name) + QStringLiteral("Btn"));
    b->setText(QStringLiteral("✎"));
    b->setToolTip(converteritems::sequenceTitle(tip));
    connect(b, &QToolButton::clicked, this, handler);
    *edit = e;
    *button = b;
    return pagewidgets::labelledCell(this, converteritems::labels().at(8 + tip), e, nullptr, b);
}

ConverterPageView::ConverterPageView(const AppContext &ctx, QWidget *parent)
    : QWidget(parent)
    , m_ctx(ctx)
    , m_form(converter::initial())
{
    setObjectName(QStringLiteral("TabSheet8"));

    ComboBox24 = combo("ComboBox24", converteritems::directions());
    ComboBox25 = combo("ComboBox25", converteritems::soundModes());
    ComboBox26 = combo("ComboBox26", converteritems::formats());
    ComboBox27 = combo("ComboBox27", converteritems::crcModes());
    ComboBox28 = combo("ComboBox28", converteritems::byteOrders());
    ComboBox29 = combo("ComboBox29", converteritems::outputFormats());
    connect(ComboBox26, &QComboBox::activated, this, [this] {
        if (!m_updating)
            ComboBox26Change();
    });
    connect(ComboBox27, &QComboBox::activated, this, [this] {
        if (!m_updating)
            ComboBox27Change();
    });
    AdvSpinEdit2 = spin("AdvSpinEdit2", &ConverterPageView::AdvSpinEdit2Change);
    AdvSpinEdit3 = spin("AdvSpinEdit3", &ConverterPageView::AdvSpinEdit3Change);
    AdvSpinEdit4 = spin("AdvSpinEdit4", &ConverterPageView::AdvSpinEdit4Change);
    const QStringList labels = converteritems::labels();
    QWidget *cells[] = {
        pagewidgets::labelledCell(this, labels.at(0), ComboBox24),
        pagewidgets::labelledCell(this, labels.at(1), ComboBox25),
        pagewidgets::labelledCell(this, labels.at(2), ComboBox26),
        pagewidgets::labelledCell(this, labels.at(3), AdvSpinEdit2),
        pagewidgets::labelledCell(this, labels.at(4), ComboBox27),
        pagewidgets::labelledCell(this, labels.at(5), ComboBox28),
        pagewidgets::labelledCell(this, labels.at(6), AdvSpinEdit3),
        pagewidgets::labelledCell(this, labels.at(7), AdvSpinEdit4),
        pagewidgets::labelledCell(this, labels.at(8), ComboBox29),
        sequenceField(1, "Edit8", &Edit8, &Edit8Btn, &ConverterPageView::Edit8ClickBtn),
        sequenceField(2, "edit9", &edit9, &edit9Btn, &ConverterPageView::edit9ClickBtn),
        sequenceField(3, "edit10", &edit10, &edit10Btn, &ConverterPageView::edit10ClickBtn),
    };
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    constexpr int kRows = 6;
    for (int i = 0; i < int(std::size(cells)); ++i)
        grid->addWidget(cells[i], i % kRows, i / kRows);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    Label71 = pagewidgets::link(QStringLiteral("Label71"), QStringLiteral("Показать стандартные настройки"), this);
    connect(Label71, &QLabel::linkActivated, this, &ConverterPageView::Label71Click);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(8, 8, 8, 8);
    v->addLayout(grid);
    v->addStretch(1);
    v->addWidget(Label71);

    setTypingAllowed(ctx.settings && ctx.settings->editprefixenable());
    RepaintAll();
}

void ConverterPageView::setSequenceEditor(SequenceEditorDialog *dlg)
{
    m_editor = dlg;
}

void ConverterPageView::setTypingAllowed(bool allowed)
{
    m_typing = allowed;
    for (QLineEdit *e : {Edit8, edit9, edit10})
        e->setReadOnly(!allowed);
}

QLineEdit *ConverterPageView::sequenceEdit(int tip) const
{
    return tip == 1 ? Edit8 : tip == 2 ? edit9 : edit10;
}

void ConverterPageView::collect()
{
    // The numeric fields reach the form through their rules as they change.
    m_form.direction.index = ComboBox24->currentIndex();
    m_form.sound.index = ComboBox25->currentIndex();
    m_form.format.index = ComboBox26->currentIndex();
    m_form.crc.index = ComboBox27->currentIndex();
    m_form.byteOrder.index = ComboBox28->currentIndex();
    m_form.output.index = ComboBox29->currentIndex();
    m_form.prefix = Edit8->text();
    m_form.separator = edit9->text();
    m_form.suffix = edit10->text();
}

void ConverterPageView::RepaintAll()
{
    m_updating = true;
    pagewidgets::showChoice(ComboBox24, m_form.direction);
    pagewidgets::showChoice(ComboBox25, m_form.sound);
    pagewidgets::showChoice(ComboBox26, m_form.format);
    showSpin(AdvSpinEdit2, m_form.length);
    pagewidgets::showChoice(ComboBox27, m_form.crc);
    pagewidgets::showChoice(ComboBox28, m_form.byteOrder);
    showSpin(AdvSpinEdit3, m_form.shift);
    showSpin(AdvSpinEdit4, m_form.bits);
    pagewidgets::showChoice(ComboBox29, m_form.output);
    for (int tip = 1; tip <= 3; ++tip) {
        const QString &text = tip == 1 ? m_form.prefix : tip == 2 ? m_form.separator : m_form.suffix;
        if (sequenceEdit(tip)->text() != text)
            sequenceEdit(tip)->setText(text);
    }
    m_updating = false;
    update();
}

void ConverterPageView::config_hex_to_guid3(const QString &record)
{
    const std::optional<ConverterRecord> r = ConverterRecord::fromHex(record);
    if (!r)
        return;
    collect();
    converter::decode(m_form, *r);
    RepaintAll();
}

std::optional<QString> ConverterPageView::config_guid_to_hex3()
{
    collect();
    const EncodeResult res = converter::encode(m_form);
    RepaintAll(); // the filled-up keyboard fields
    if (!res.ok() && m_ctx.prompt)
        m_ctx.prompt->message(Prompt::Icon::Warning, QString(), res.refusal);
    return res.text;
}

void ConverterPageView::Label71Click()
{
    config_hex_to_guid3(ConverterRecord::kDefaultHex);
}

void ConverterPageView::ComboBox26Change()
{
    collect();
    converter::ComboBox26Change(m_form);
    RepaintAll();
}

void ConverterPageView::ComboBox27Change()
{
    collect();
    converter::ComboBox27Change(m_form);
    RepaintAll();
}

void ConverterPageView::AdvSpinEdit2Change(int value)
{
    collect();
    converter::setLength(m_form, value);
    RepaintAll();
}

void ConverterPageView::AdvSpinEdit3Change(int value)
{
    collect();
    converter::setShift(m_form, value);
    RepaintAll();
}

void ConverterPageView::AdvSpinEdit4Change(int value)
{
    collect();
    converter::setBits(m_form, value);
    RepaintAll();
}

void ConverterPageView::Edit8ClickBtn()
{
    editSequence(1);
}

void ConverterPageView::edit9ClickBtn()
{
    editSequence(2);
}

void ConverterPageView::edit10ClickBtn()
{
    editSequence(3);
}

void ConverterPageView::editSequence(int tip)
{
    collect();
    const QString title = converteritems::sequenceTitle(tip);
    const QString current = sequenceEdit(tip)->text();
    std::optional<QString> text;
    if (m_editor) {
        text = m_editor->edit(title, tip, current);
    } else {
        SequenceEditorDialog dlg(window());
        text = dlg.edit(title, tip, current);
    }
    if (!text)
        return;
    (tip == 1 ? m_form.prefix : tip == 2 ? m_form.separator : m_form.suffix) = *text;
    RepaintAll();
}

} // namespace kesta
