/*
 * The converter page's controls are built, bound and refreshed here around one ConverterForm held
 * in m_form. An operator change (a list choice, a finished spin value, a typed hex digit or an
 * editor result) first copies the controls into the form with collect(). A converter:: rule
 * function then adjusts the form, and repaintAll() writes the whole form back into every control.
 * m_updating is raised for the whole repaint, so the programmatic changes it makes do not run the
 * handlers again. decodeRecord and encodeRecord move the form to and from the hex record, and
 * converterCodec hands both of them to the configuration page.
 */
#include "converterpageview.h"

#include "appsettings.h"
#include "clampingspinbox.h"
#include "convertertext.h"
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
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kesta {

namespace {

// The range is set before the value so that a value valid only in the new range is not clamped to
// the old one. For example, with an old range of 0..10, a new range of 0..40 and a value of 32,
// setting the value first would leave 10.
void showSpin(QSpinBox *b, const SpinState &s)
{
    b->setRange(s.min, s.max);
    b->setValue(s.value);
    b->setEnabled(s.enabled);
}

} // namespace

// The list's activated signal copies the controls into the form. The format and CRC lists get a
// second connection in the constructor, which Qt runs after this one.
QComboBox *ConverterPageView::combo(const char *name, const QStringList &items)
{
    QComboBox *c = pagewidgets::choiceBox(this, QLatin1String(name), items);
    connect(c, &QComboBox::activated, this, [this] {
        if (!m_updating)
            collect();
    });
    return c;
}

// Spin values reach the form only through the handler, a member pointer called with the new value.
// collect() never reads the spin boxes.
QSpinBox *ConverterPageView::spin(const char *name, void (ConverterPageView::*handler)(int))
{
    auto *b = new ClampingSpinBox(this);
    b->setObjectName(QLatin1String(name));
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A typed number counts when it is complete, not digit by digit.
    b->setKeyboardTracking(false);
    // valueChanged also fires on setValue, so without the m_updating check every showSpin in
    // repaintAll would rerun a rule and start another repaint.
    connect(b, &QSpinBox::valueChanged, this, [this, handler](int v) {
        if (!m_updating)
            (this->*handler)(v);
    });
    return b;
}

// Builds the row for keyboard field tip 1 (prefix), 2 (separator) or 3 (suffix): a hex edit, its
// key-name label and the "✎" button. The out-parameters give the edit and the button back to the
// constructor's members. tip must be 1..3, because it indexes m_keyNames as tip - 1.
QWidget *ConverterPageView::sequenceField(int tip, const char *name, QLineEdit **edit, QToolButton **button)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(ConverterRecord::kSequenceHexChars);
    // Any length from empty up to 16 hex digits of either case passes the validator, so a partly
    // typed sequence can sit in the field.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,16}")), e));
    e->setFont(QFont(QStringLiteral("monospace")));
    // As wide as its sixteen digits: the key names take the rest of the row.
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(ConverterRecord::kSequenceHexChars, QLatin1Char('0')))
                     + 2 * e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 12);
    // textEdited fires only on typing, not on setText, so repaintAll's updates do not loop back
    // here. Typing runs no rule and no repaint; only the form and the key names follow each
    // keystroke.
    connect(e, &QLineEdit::textEdited, this, [this] {
        collect();
        showKeyNames();
    });
    auto *names = new QLabel(this);
    names->setObjectName(QLatin1String(name) + QStringLiteral("Keys"));
    names->setTextFormat(Qt::PlainText);
    names->setWordWrap(true);
    // With the Ignored horizontal policy a long list of key names wraps inside the row instead of
    // widening the grid column.
    names->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *b = new QToolButton(this);
    b->setObjectName(QLatin1String(name) + QStringLiteral("Btn"));
    b->setText(QStringLiteral("✎"));
    b->setToolTip(converteritems::sequenceTitle(tip));
    connect(b, &QToolButton::clicked, this, [this, tip] { editSequence(tip); });
    *edit = e;
    *button = b;
    m_keyNames[size_t(tip - 1)] = names;
    auto *row = new QWidget(this);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    h->addWidget(e);
    h->addWidget(names, 1);
    // The three keyboard fields take labels 9..11, after the nine labels of the other controls.
    return pagewidgets::labelledCell(this, converteritems::labels().at(8 + tip), row, nullptr, b);
}

void ConverterPageView::showKeyNames()
{
    for (int tip = 1; tip <= 3; ++tip) {
        QLabel *names = m_keyNames[size_t(tip - 1)];
        const QString text = sequenceEdit(tip)->text();
        // A field of any length other than 16 digits holds no keys yet.
        names->setText(text.size() == ConverterRecord::kSequenceHexChars ? describeKeySequence(text) : QString());
        // The tooltip repeats the names so that a wrapped or clipped list can still be read in
        // full.
        names->setToolTip(names->text());
    }
}

// ctx is held by reference and must outlive the page. The form starts from converter::initial()
// and is shown by the repaintAll at the end.
ConverterPageView::ConverterPageView(const AppContext &ctx, QWidget *parent)
    : QWidget(parent)
    , m_ctx(ctx)
    , m_form(converter::initial())
{
    setObjectName(QStringLiteral("TabSheet8"));

    m_directionBox = combo("ComboBox24", converteritems::directions());
    m_soundBox = combo("ComboBox25", converteritems::soundModes());
    m_formatBox = combo("ComboBox26", converteritems::formats());
    m_crcBox = combo("ComboBox27", converteritems::crcModes());
    m_byteOrderBox = combo("ComboBox28", converteritems::byteOrders());
    m_outputBox = combo("ComboBox29", converteritems::outputFormats());
    connect(m_formatBox, &QComboBox::activated, this, [this] {
        if (!m_updating)
            onFormatChanged();
    });
    connect(m_crcBox, &QComboBox::activated, this, [this] {
        if (!m_updating)
            onCrcChanged();
    });
    m_lengthSpin = spin("AdvSpinEdit2", &ConverterPageView::onLengthChanged);
    m_shiftSpin = spin("AdvSpinEdit3", &ConverterPageView::onShiftChanged);
    m_bitsSpin = spin("AdvSpinEdit4", &ConverterPageView::onBitsChanged);
    const QStringList labels = converteritems::labels();
    QWidget *cells[] = {
        pagewidgets::labelledCell(this, labels.at(0), m_directionBox),
        pagewidgets::labelledCell(this, labels.at(1), m_soundBox),
        pagewidgets::labelledCell(this, labels.at(2), m_formatBox),
        pagewidgets::labelledCell(this, labels.at(3), m_lengthSpin),
        pagewidgets::labelledCell(this, labels.at(4), m_crcBox),
        pagewidgets::labelledCell(this, labels.at(5), m_byteOrderBox),
        pagewidgets::labelledCell(this, labels.at(6), m_shiftSpin),
        pagewidgets::labelledCell(this, labels.at(7), m_bitsSpin),
        pagewidgets::labelledCell(this, labels.at(8), m_outputBox),
        sequenceField(1, "Edit8", &m_prefixEdit, &m_prefixButton),
        sequenceField(2, "edit9", &m_separatorEdit, &m_separatorButton),
        sequenceField(3, "edit10", &m_suffixEdit, &m_suffixButton),
    };
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    // The cells are laid out column by column: cell i goes to row i % 6, column i / 6. Direction
    // through byte order fill column 0, and shift through suffix fill column 1.
    constexpr int kRows = 6;
    for (int i = 0; i < int(std::size(cells)); ++i)
        grid->addWidget(cells[i], i % kRows, i / kRows);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    m_defaultsLink = pagewidgets::defaultsLink(QStringLiteral("Label71"), this);
    connect(m_defaultsLink, &QLabel::linkActivated, this, &ConverterPageView::showDefaults);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(8, 8, 8, 8);
    v->addLayout(grid);
    v->addStretch(1);
    v->addWidget(m_defaultsLink);

    // Without settings, typing stays off.
    setTypingAllowed(ctx.settings && ctx.settings->sequenceTypingAllowed());
    repaintAll();
}

void ConverterPageView::setSequenceEditor(SequenceEditorDialog *dlg)
{
    m_editor = dlg;
}

// Read-only fields still change through the "✎" editor, which writes into the form rather than
// into the edit.
void ConverterPageView::setTypingAllowed(bool allowed)
{
    m_typing = allowed;
    for (QLineEdit *e : {m_prefixEdit, m_separatorEdit, m_suffixEdit})
        e->setReadOnly(!allowed);
}

QLineEdit *ConverterPageView::sequenceEdit(int tip) const
{
    // Any tip other than 1 or 2 gives the suffix field.
    return tip == 1 ? m_prefixEdit : tip == 2 ? m_separatorEdit : m_suffixEdit;
}

void ConverterPageView::collect()
{
    // The numeric fields reach the form through their rules as they change.
    m_form.direction.index = m_directionBox->currentIndex();
    m_form.sound.index = m_soundBox->currentIndex();
    m_form.format.index = m_formatBox->currentIndex();
    m_form.crc.index = m_crcBox->currentIndex();
    m_form.byteOrder.index = m_byteOrderBox->currentIndex();
    m_form.output.index = m_outputBox->currentIndex();
    m_form.prefix = m_prefixEdit->text();
    m_form.separator = m_separatorEdit->text();
    m_form.suffix = m_suffixEdit->text();
}

// m_updating stays raised until every control has been set, so valueChanged from each showSpin is
// ignored.
void ConverterPageView::repaintAll()
{
    m_updating = true;
    pagewidgets::showChoice(m_directionBox, m_form.direction);
    pagewidgets::showChoice(m_soundBox, m_form.sound);
    pagewidgets::showChoice(m_formatBox, m_form.format);
    showSpin(m_lengthSpin, m_form.length);
    pagewidgets::showChoice(m_crcBox, m_form.crc);
    pagewidgets::showChoice(m_byteOrderBox, m_form.byteOrder);
    showSpin(m_shiftSpin, m_form.shift);
    showSpin(m_bitsSpin, m_form.bits);
    pagewidgets::showChoice(m_outputBox, m_form.output);
    for (int tip = 1; tip <= 3; ++tip) {
        const QString &text = converter::sequenceText(m_form, tip);
        // setText clears a QLineEdit's undo history and moves its cursor, so a field whose text
        // already matches is left untouched.
        if (sequenceEdit(tip)->text() != text)
            sequenceEdit(tip)->setText(text);
    }
    showKeyNames();
    m_updating = false;
    update();
}

void ConverterPageView::decodeRecord(const QString &record)
{
    // A string that fromHex does not accept leaves both the form and the controls as they were.
    const std::optional<ConverterRecord> r = ConverterRecord::fromHex(record);
    if (!r)
        return;
    // The controls are copied in first, so the form matches what the operator sees before the
    // record is decoded over it.
    collect();
    converter::decode(m_form, *r);
    repaintAll();
}

std::optional<QString> ConverterPageView::encodeRecord()
{
    collect();
    const EncodeResult res = converter::encode(m_form);
    // Even a refused encode has already worked on the form, so the repaint runs before the result
    // is checked.
    repaintAll(); // the filled-up keyboard fields
    if (res.ok())
        return res.text;
    if (m_ctx.prompt)
        m_ctx.prompt->message(Prompt::Icon::Warning, QString(), res.refusal);
    // The field the refusal names takes the focus.
    if (QWidget *field = res.field.isEmpty() ? nullptr : findChild<QWidget *>(res.field))
        field->setFocus(Qt::OtherFocusReason);
    return std::nullopt;
}

void ConverterPageView::showDefaults()
{
    // The standard settings take the same path as a record read from the device.
    decodeRecord(ConverterRecord::kDefaultHex);
}

void ConverterPageView::onFormatChanged()
{
    collect();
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

// The shared editor is used while the QPointer still holds it. Otherwise a dialog on the stack,
// parented to the page's window, is used and destroyed when the method returns.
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
    // No text means the editor was cancelled: the form and the field stay unchanged.
    if (!text)
        return;
    // sequenceText returns a reference into m_form, so the edited text replaces the field in the
    // form directly.
    converter::sequenceText(m_form, tip) = *text;
    repaintAll();
}

ConfigPage::RecordCodec converterCodec(ConverterPageView &view)
{
    // Both lambdas capture the view by reference, so the codec must not be used after the view is
    // destroyed.
    return {[&view](const QString &record) { view.decodeRecord(record); }, [&view] { return view.encodeRecord(); }};
}

} // namespace kesta
