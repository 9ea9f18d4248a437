/*
 * Builds the converter page widgets and keeps one ConverterForm as the page's state, which the
 * widgets only show. Each operator change runs the same round: collect() copies the lists and
 * keyboard texts into the form, a converter setter or rule updates it, and repaintAll() rewrites
 * every widget from it. repaintAll raises m_updating so that signals from its own setValue and
 * setRange calls do not re-enter the handlers. decodeRecord and encodeRecord are where records
 * enter and leave the page, and converterCodec wraps them for the configuration page.
 */
#include "converterpageview.h"

#include "appsettings.h"
#include "clampingspinbox.h"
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
    // Range first: setValue clamps to the current range, so the new value has to meet the new
    // limits, not the old ones.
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
    auto *b = new ClampingSpinBox(this);
    b->setObjectName(QLatin1String(name));
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A typed number counts when it is complete, not digit by digit.
    b->setKeyboardTracking(false);
    // valueChanged also fires when repaintAll sets the range or value; m_updating keeps those
    // calls from reaching the handler.
    connect(b, &QSpinBox::valueChanged, this, [this, handler](int v) {
        if (!m_updating)
            (this->*handler)(v);
    });
    return b;
}

QWidget *ConverterPageView::sequenceField(int tip, const char *name, QLineEdit **edit, QToolButton **button)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(ConverterRecord::kSequenceHexChars);
    // Typing allows up to 16 hex digits; padding and the exact-length check wait for encode.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,16}")), e));
    e->setFont(QFont(QStringLiteral("monospace")));
    // textEdited comes only from typing, not from setText, so repaintAll never triggers it.
    connect(e, &QLineEdit::textEdited, this, [this] { collect(); });
    auto *b = new QToolButton(this);
    b->setObjectName(QLatin1String(name) + QStringLiteral("Btn"));
    b->setText(QStringLiteral("✎"));
    b->setToolTip(converteritems::sequenceTitle(tip));
    connect(b, &QToolButton::clicked, this, [this, tip] { editSequence(tip); });
    *edit = e;
    *button = b;
    // Tip 1-3 picks labels 9-11: prefix, separator, suffix.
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
            onFormatChanged();
    });
    connect(ComboBox27, &QComboBox::activated, this, [this] {
        if (!m_updating)
            onCrcChanged();
    });
    AdvSpinEdit2 = spin("AdvSpinEdit2", &ConverterPageView::onLengthChanged);
    AdvSpinEdit3 = spin("AdvSpinEdit3", &ConverterPageView::onShiftChanged);
    AdvSpinEdit4 = spin("AdvSpinEdit4", &ConverterPageView::onBitsChanged);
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
        sequenceField(1, "Edit8", &Edit8, &Edit8Btn),
        sequenceField(2, "edit9", &edit9, &edit9Btn),
        sequenceField(3, "edit10", &edit10, &edit10Btn),
    };
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    constexpr int kRows = 6;
    // Six rows per column: cells 0-5 fill the first column and 6-11 the second, so cell 6, the
    // shift, lands at row 0, column 1.
    for (int i = 0; i < int(std::size(cells)); ++i)
        grid->addWidget(cells[i], i % kRows, i / kRows);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    Label71 = pagewidgets::defaultsLink(QStringLiteral("Label71"), this);
    connect(Label71, &QLabel::linkActivated, this, &ConverterPageView::showDefaults);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(8, 8, 8, 8);
    v->addLayout(grid);
    v->addStretch(1);
    v->addWidget(Label71);

    // Without settings the keyboard fields stay read-only; the editor buttons still work.
    setTypingAllowed(ctx.settings && ctx.settings->sequenceTypingAllowed());
    repaintAll();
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
    // Any tip other than 1 or 2 gives the suffix field.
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

void ConverterPageView::repaintAll()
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
        const QString &text = converter::sequenceText(m_form, tip);
        // Only changed texts are set, since setText resets the cursor and undo history of a field
        // the operator may be typing in.
        if (sequenceEdit(tip)->text() != text)
            sequenceEdit(tip)->setText(text);
    }
    m_updating = false;
    update();
}

void ConverterPageView::decodeRecord(const QString &record)
{
    const std::optional<ConverterRecord> r = ConverterRecord::fromHex(record);
    // A record that is not 66 hex digits is ignored without a message.
    if (!r)
        return;
    collect();
    converter::decode(m_form, *r);
    repaintAll();
}

std::optional<QString> ConverterPageView::encodeRecord()
{
    collect();
    const EncodeResult res = converter::encode(m_form);
    repaintAll(); // the filled-up keyboard fields
    if (res.ok())
        return res.text;
    // The names from sequenceFieldName match the objectNames given in sequenceField, which is how
    // findChild below reaches the refused field.
    if (m_ctx.prompt)
        m_ctx.prompt->message(Prompt::Icon::Warning, QString(), res.refusal);
    // The field the refusal names takes the focus.
    if (QWidget *field = res.field.isEmpty() ? nullptr : findChild<QWidget *>(res.field))
        field->setFocus(Qt::OtherFocusReason);
    return std::nullopt;
}

void ConverterPageView::showDefaults()
{
    // The standard record goes through the same decode path and replaces every field, the keyboard
    // sequences included.
    decodeRecord(ConverterRecord::kDefaultHex);
}

void ConverterPageView::onFormatChanged()
{
    collect();
    // The format fixes the length and CRC state, so enabled flags change and the repaint shows
    // them.
    converter::applyFormatRule(m_form);
    repaintAll();
}

void ConverterPageView::onCrcChanged()
{
    collect();
    converter::applyCrcRule(m_form);
    repaintAll();
}

void ConverterPageView::onLengthChanged(int value)
{
    collect();
    // The spin box already clamped the value to its range; setLength clamps again and runs the
    // length rule only if the value changed.
    converter::setLength(m_form, value);
    repaintAll();
}

void ConverterPageView::onShiftChanged(int value)
{
    collect();
    converter::setShift(m_form, value);
    repaintAll();
}

void ConverterPageView::onBitsChanged(int value)
{
    collect();
    converter::setBits(m_form, value);
    repaintAll();
}

void ConverterPageView::editSequence(int tip)
{
    collect();
    const QString title = converteritems::sequenceTitle(tip);
    const QString current = sequenceEdit(tip)->text();
    std::optional<QString> text;
    // An editor given through setSequenceEditor is reused; otherwise a modal one is made on the
    // stack for this call.
    if (m_editor) {
        text = m_editor->edit(title, tip, current);
    } else {
        SequenceEditorDialog dlg(window());
        text = dlg.edit(title, tip, current);
    }
    // With no text back, the form and the field stay as they were.
    if (!text)
        return;
    // The text is stored unchecked; filling and the 16-digit check happen at encode.
    converter::sequenceText(m_form, tip) = *text;
    repaintAll();
}

ConfigPage::RecordCodec converterCodec(ConverterPageView &view)
{
    // Holds the view by reference, so the codec must not be called after the view is destroyed;
    // converterCodec taking a pointer checks this instead.
    return {[&view](const QString &record) { view.decodeRecord(record); }, [&view] { return view.encodeRecord(); }};
}

} // namespace kesta
