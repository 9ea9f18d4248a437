/*
 * Builds the key table section of the keys page and carries out every edit of the table itself.
 * The top bar holds file load and save, clearing, a filter and a search field; below it are the
 * table view over a KeyTableModel, the entry fields for adding or changing a key, and the read and
 * write buttons, which only emit signals for the page to act on. Model signals keep the count
 * line, the source line, the sort indicator and the search state current. Change mode runs from
 * startChange to endChange: while m_changeRow is set, the table is disabled, Escape cancels, and
 * the add button completes the change.
 */
#include "keytablepanel.h"

#include "busyguard.h"
#include "deviceicons.h"
#include "elidedlabel.h"
#include "gridtable.h"
#include "keyfile.h"
#include "prompt.h"
#include "syslog.h"

#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kesta {

using keys::KeyTableModel;

namespace {

// Marked for translation under the panel's context and translated by tr() only where shown. The
// card wording is used when a change's number does not fit its type.
const char kBadKeyNumber[] = QT_TRANSLATE_NOOP("kesta::KeyTablePanel", "Неверный номер ключа.");
const char kBadCardNumber[] = QT_TRANSLATE_NOOP("kesta::KeyTablePanel", "Неверный номер карты");
const char kKeyExists[] = QT_TRANSLATE_NOOP("kesta::KeyTablePanel", "Ключ с указанным номером уже существует.");
// The one filter both the open and the save dialog use.
const QString kCsvFilter = QStringLiteral("CSV (*.csv)");
// The search field's background after a search found nothing. resetSearchMark compares the palette
// with it to tell whether that mark is up, so it must differ from the white used otherwise.
const QColor kNotFound(0xFF, 0x7F, 0x80);

// The parent must not be null: its style gives the standard icon.
QToolButton *toolButton(QWidget *parent, const QString &name, const QString &hint, QStyle::StandardPixmap icon)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setAutoRaise(true);
    return b;
}

// The wait cursor for a moment's work that leaves the page usable.
class WaitCursor
{
public:
    // Each object pushes one override cursor and its destructor pops it, so nested waits pair up.
    // Copying is deleted so one push is never popped twice.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

// The widgets are built from top to bottom. The constructor ends by filling the type list for
// device type 0 and setting the count and source lines, so they are right before any model signal
// arrives.
KeyTablePanel::KeyTablePanel(AppContext &ctx, QWidget *parent)
    : QWidget(parent)
    , m_ctx(ctx)
{
    // Owned by the panel. The two icons are the ones the change and delete columns show.
    m_model = new KeyTableModel(this);
    m_model->setActionIcons(DeviceIcons::icon(QStringLiteral("rename")),
                            style()->standardIcon(QStyle::SP_DialogDiscardButton));

    // Tool bar.
    m_loadFileButton
        = toolButton(this, QStringLiteral("ToolButton5"), tr("Считать ключи из файла"), QStyle::SP_DialogOpenButton);
    m_saveFileButton
        = toolButton(this, QStringLiteral("ToolButton6"), tr("Сохранить ключи в файл"), QStyle::SP_DialogSaveButton);
    m_clearButton
        = toolButton(this, QStringLiteral("clearKeysButton"), tr("Очистить таблицу ключей"), QStyle::SP_TrashIcon);
    m_filterBox = new QComboBox(this);
    m_filterBox->setObjectName(QStringLiteral("ComboBox15"));
    m_filterBox->addItems(keys::keyFilterItems());
    m_searchEdit = new QLineEdit(this);
    m_searchEdit->setObjectName(QStringLiteral("Edit5"));
    m_searchEdit->setToolTip(tr("Поиск"));
    m_searchEdit->setAutoFillBackground(true);
    m_findPrevButton
        = toolButton(this, QStringLiteral("findPrevButton"), tr("найти предыдущее вхождение"), QStyle::SP_ArrowUp);
    m_findNextButton
        = toolButton(this, QStringLiteral("findNextButton"), tr("найти следующее вхождение"), QStyle::SP_ArrowDown);
    m_findPrevButton->setEnabled(false);
    m_findNextButton->setEnabled(false);
    // Single-shot: each edit or key release restarts it, so a search runs kSearchDelayMs after the
    // last keystroke, not on every one.
    m_searchTimer = new QTimer(this);
    m_searchTimer->setObjectName(QStringLiteral("fastsearch2"));
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(kSearchDelayMs);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(m_loadFileButton);
    bar->addWidget(m_saveFileButton);
    bar->addWidget(m_clearButton);
    bar->addSpacing(8);
    bar->addWidget(m_filterBox);
    bar->addStretch(1);
    bar->addWidget(m_searchEdit);
    bar->addWidget(m_findPrevButton);
    bar->addWidget(m_findNextButton);

    // Keeps the full text even when it shows it cut short; sourceText reads that full text.
    m_sourceLabel = new ElidedLabel(this);
    m_sourceLabel->setObjectName(QStringLiteral("tableSourceLabel"));

    // The table.
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("AdvStringGrid1"));
    m_table->setModel(m_model);
    setUpGridTable(m_table, QAbstractItemView::SelectItems);
    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // Only the note column takes the spare width; the others keep the widths set below or the ones
    // the operator drags.
    header->setSectionResizeMode(KeyTableModel::ColNote, QHeaderView::Stretch);
    header->setStretchLastSection(false);
    const QFontMetrics fm = m_table->fontMetrics();
    m_table->setColumnWidth(KeyTableModel::ColMark, 26);
    // Wide enough for the largest number a quint64 can hold, in the table's font, plus a margin.
    m_table->setColumnWidth(KeyTableModel::ColNumber, fm.horizontalAdvance(QStringLiteral("18446744073709551615")) + 16);
    m_table->setColumnWidth(KeyTableModel::ColType, fm.horizontalAdvance(keys::keyTypeTitle(5)) + 16);
    m_table->setColumnWidth(KeyTableModel::ColChange, 26);
    m_table->setColumnWidth(KeyTableModel::ColDelete, 26);
    m_table->setColumnHidden(KeyTableModel::ColTypeCode, true);
    // Lets eventFilter turn the Delete key into deleting the current key.
    m_table->installEventFilter(this);

    // Opened by a click on the mark column's header (see onHeaderClick); checks or unchecks every
    // key in the model.
    m_headerMenu = new QMenu(this);
    m_headerMenu->setObjectName(QStringLiteral("headerMenu"));
    QAction *all = m_headerMenu->addAction(tr("Выбрать все ключи"));
    QAction *none = m_headerMenu->addAction(tr("Снять выбор со всех ключей"));
    connect(all, &QAction::triggered, this, [this] { m_model->setAllChecked(true); });
    connect(none, &QAction::triggered, this, [this] { m_model->setAllChecked(false); });

    // Count line and entry fields.
    m_countLabel = new QLabel(this);
    m_countLabel->setObjectName(QStringLiteral("Label25"));
    m_numberEdit = new QLineEdit(this);
    m_numberEdit->setObjectName(QStringLiteral("Edit3"));
    m_numberEdit->setAlignment(Qt::AlignRight);
    // Digits only, and empty is allowed. The greatest length follows the chosen type
    // (applyNumberLengthRule).
    m_numberEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_numberEdit));
    m_typeBox = new QComboBox(this);
    m_typeBox->setObjectName(QStringLiteral("KeyTypes"));
    m_noteEdit = new QLineEdit(this);
    m_noteEdit->setObjectName(QStringLiteral("Edit4"));
    m_addButton = new QPushButton(tr("Добавить"), this);
    m_addButton->setObjectName(QStringLiteral("Button13"));

    auto *fields = new QGridLayout;
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addWidget(new QLabel(tr("Номер ключа:"), this), 0, 0);
    fields->addWidget(new QLabel(tr("Тип ключа:"), this), 0, 1);
    fields->addWidget(new QLabel(tr("Примечание:"), this), 0, 2);
    fields->addWidget(m_numberEdit, 1, 0);
    fields->addWidget(m_typeBox, 1, 1);
    fields->addWidget(m_noteEdit, 1, 2);
    fields->addWidget(m_addButton, 1, 3);
    fields->setColumnStretch(0, 2);
    fields->setColumnStretch(1, 3);
    fields->setColumnStretch(2, 3);

    // Reading and writing the controller's key memory.
    m_readButton = new QPushButton(tr("Считать"), this);
    m_readButton->setObjectName(QStringLiteral("Button19"));
    m_readButton->setToolTip(tr("Считать все ключи из контроллера"));
    m_writeButton = new QPushButton(tr("Записать"), this);
    m_writeButton->setObjectName(QStringLiteral("Button20"));
    m_writeButton->setToolTip(tr("Записать все ключи в контроллер"));
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);

    auto *device = new QHBoxLayout;
    device->setContentsMargins(0, 0, 0, 0);
    device->addWidget(m_readButton);
    device->addWidget(m_writeButton);
    device->addWidget(m_progressBar, 1);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addLayout(bar);
    lay->addWidget(m_sourceLabel);
    lay->addWidget(m_table, 1);
    lay->addWidget(m_countLabel);
    lay->addLayout(fields);
    lay->addLayout(device);

    connect(m_loadFileButton, &QToolButton::clicked, this, &KeyTablePanel::loadKeysFromFile);
    connect(m_saveFileButton, &QToolButton::clicked, this, &KeyTablePanel::saveKeysToFile);
    connect(m_clearButton, &QToolButton::clicked, this, &KeyTablePanel::clearTable);
    connect(m_filterBox, &QComboBox::currentIndexChanged, this, &KeyTablePanel::applyFilter);
    // textEdited comes only from the operator's typing, not from setText. The key-release filter
    // below also restarts the timer, for keys that change no text.
    connect(m_searchEdit, &QLineEdit::textEdited, m_searchTimer, qOverload<>(&QTimer::start));
    m_searchEdit->installEventFilter(this);
    connect(m_searchTimer, &QTimer::timeout, this, &KeyTablePanel::searchFromStart);
    connect(m_findNextButton, &QToolButton::clicked, this, &KeyTablePanel::findNext);
    connect(m_findPrevButton, &QToolButton::clicked, this, &KeyTablePanel::findPrevious);
    connect(header, &QHeaderView::sectionClicked, this, &KeyTablePanel::onHeaderClick);
    // Single clicks act only in the two icon columns, on the clicked model row.
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex &i) {
        if (i.column() == KeyTableModel::ColChange)
            startChange(i.row());
        else if (i.column() == KeyTableModel::ColDelete)
            deleteKey(i.row());
    });
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.column() >= KeyTableModel::ColNumber && i.column() <= KeyTableModel::ColNote)
            startChange(i.row());
    });
    connect(m_typeBox, &QComboBox::currentIndexChanged, this, &KeyTablePanel::onKeyTypeChanged);
    connect(m_addButton, &QPushButton::clicked, this, &KeyTablePanel::addOrChangeKey);
    // The keyboard: Enter in the number or note field adds the key (or
    // completes the change), Escape gives up a change, Ctrl+F goes to the
    // search field.
    connect(m_numberEdit, &QLineEdit::returnPressed, this, &KeyTablePanel::addOrChangeKey);
    connect(m_noteEdit, &QLineEdit::returnPressed, this, &KeyTablePanel::addOrChangeKey);
    // Enabled only in change mode, so Escape does nothing elsewhere.
    m_cancelShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &KeyTablePanel::cancelChange);
    m_cancelShortcut->setEnabled(false);
    new QShortcut(QKeySequence::Find, this, this, &KeyTablePanel::goToSearch);
    // The panel does no transfer itself; whoever listens to these signals reads or writes the
    // controller.
    connect(m_readButton, &QPushButton::clicked, this, &KeyTablePanel::readRequested);
    connect(m_writeButton, &QPushButton::clicked, this, &KeyTablePanel::writeRequested);
    connect(m_model, &KeyTableModel::countsChanged, this, &KeyTablePanel::refreshCount);
    connect(m_model, &KeyTableModel::sortChanged, this, &KeyTablePanel::showSortIndicator);
    // A new content makes the last found cell and the row in change point at rows that are gone,
    // so both are dropped.
    connect(m_model, &KeyTableModel::contentsReplaced, this, [this] {
        m_found = {};
        if (changing())
            endChange();
    });
    // "Nothing found" was about the table as it was.
    connect(m_model, &KeyTableModel::countsChanged, this, &KeyTablePanel::resetSearchMark);
    connect(m_model, &KeyTableModel::dataChanged, this, &KeyTablePanel::resetSearchMark);
    connect(m_model, &KeyTableModel::sourceChanged, this, &KeyTablePanel::showSource);
    // "Пуста" or "введена вручную" follows the count.
    connect(m_model, &KeyTableModel::countsChanged, this, &KeyTablePanel::showSource);

    listKeyTypesFor(0);
    refreshCount();
    showSource();
}

// ---- Type list and number field

void KeyTablePanel::listKeyTypesFor(quint16 deviceType)
{
    // The combo box's signals are blocked while it is refilled, so onKeyTypeChanged runs once,
    // after index 0 is set. Each item's data holds its type code, which chosenType reads back.
    m_typeItems = keys::keyTypeItems(deviceType);
    {
        const QSignalBlocker block(m_typeBox);
        m_typeBox->clear();
        for (quint8 code : m_typeItems)
            m_typeBox->addItem(keys::keyTypeTitle(code), int(code));
        m_typeBox->setCurrentIndex(0);
    }
    onKeyTypeChanged();
}

int KeyTablePanel::keyTypeIndex(quint8 code) const
{
    // The position of a code in the current type list, used to show a key's own type in the combo
    // box.
    return keys::getKeyTypesIdx(m_typeItems, code);
}

quint8 KeyTablePanel::chosenType() const
{
    // An empty type list gives no current data; the ordinary key type is then assumed.
    const QVariant v = m_typeBox->currentData();
    return v.isValid() ? quint8(v.toInt()) : keys::kOrdinaryKey;
}

void KeyTablePanel::onKeyTypeChanged()
{
    applyNumberLengthRule();
}

void KeyTablePanel::applyNumberLengthRule()
{
    // Too long a number is cleared, not cut: if the new type allows 8 digits, a 10-digit entry
    // empties the field.
    const int limit = keys::numberDigits(chosenType());
    if (m_numberEdit->text().size() > limit)
        m_numberEdit->clear();
    m_numberEdit->setMaxLength(limit);
}

// ---- Table services

void KeyTablePanel::emptyTable()
{
    m_model->clear();
}

void KeyTablePanel::setRows(const std::vector<keys::KeyEntry> &entries, const keys::KeyTableSource &source)
{
    m_model->setRows(entries, source);
}

QString KeyTablePanel::sourceText() const
{
    // The full text, even while the label shows it elided.
    return m_sourceLabel->fullText();
}

void KeyTablePanel::showSource()
{
    // The source is told whether the table is empty, so its text can read as empty once the last
    // key goes.
    m_sourceLabel->setFullText(m_model->source().text(m_model->total() == 0));
}

void KeyTablePanel::resetFilter()
{
    // Setting index 0 fires applyFilter only if the index changes; the explicit setFilter covers a
    // box already at 0.
    m_filterBox->setCurrentIndex(0);
    m_model->setFilter(keys::KeyFilter::All);
}

void KeyTablePanel::refreshCount()
{
    m_countLabel->setText(tr("Показано ключей %1 из %2").arg(m_model->shown()).arg(m_model->total()));
}

void KeyTablePanel::forgetSort()
{
    m_model->forgetSort();
}

void KeyTablePanel::showSortIndicator()
{
    QHeaderView *h = m_table->horizontalHeader();
    // The header only mirrors the model's sort here; its signals are blocked so this echo reaches
    // no listener.
    const QSignalBlocker block(h);
    h->setSortIndicatorShown(m_model->isSorted());
    h->setSortIndicator(m_model->sortColumn(), m_model->sortOrder());
}

void KeyTablePanel::selectKeyRow(qsizetype keyRow)
{
    // Maps a key row of the store to a row of the view. A key the view does not show (r < 0) is
    // left unselected.
    const int r = m_model->modelRow(keyRow);
    if (r < 0)
        return;
    const QModelIndex at = m_model->index(r, KeyTableModel::ColNumber);
    QItemSelectionModel *sel = m_table->selectionModel();
    sel->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
    // The whole row is selected, while the current index sits on the number column.
    sel->select(QItemSelection(m_model->index(r, 0), m_model->index(r, KeyTableModel::ColumnCount - 1)),
                QItemSelectionModel::ClearAndSelect);
    m_table->scrollTo(at);
}

void KeyTablePanel::info(const QString &text)
{
    // With no prompt the message is dropped.
    if (m_ctx.prompt)
        m_ctx.prompt->information(text);
}

// ---- Adding, changing, deleting, clearing

void KeyTablePanel::addOrChangeKey()
{
    // Checks the number against the chosen type before anything changes; in change mode the
    // refusal speaks of a card. The filter is reset first so the added or changed key can be
    // selected and shown.
    const bool change = changing();
    const quint8 type = chosenType();
    const QString text = m_numberEdit->text();
    if (!keys::numberTextFits(text, type)) {
        info(tr(change ? kBadCardNumber : kBadKeyNumber));
        return;
    }
    resetFilter();
    // Text that does not parse becomes 0 and is refused like a zero.
    const quint64 number = keys::parseDecimal(text).value_or(0);
    if (number == 0) {
        info(tr(kBadKeyNumber));
        return;
    }
    // The field shows the number as parsed, so "007" becomes "7".
    m_numberEdit->setText(QString::number(number));
    const keys::KeyStore &store = m_model->store();
    if (!change) {
        // Adding is refused when findFamilyConflict reports a key; that key is selected so the
        // operator sees it.
        if (const std::optional<qsizetype> other = store.findFamilyConflict(number, type)) {
            selectKeyRow(*other);
            info(tr(kKeyExists));
            return;
        }
        const qsizetype k = m_model->addKey(number, type, m_noteEdit->text());
        // The fields are emptied and the focus returns to the number, ready for the next key.
        m_numberEdit->clear();
        m_noteEdit->clear();
        selectKeyRow(k);
        refreshCount();
        m_numberEdit->setFocus();
        return;
    }
    // A change is checked with findNumber, given the row in change, not with the family check used
    // for adding.
    if (store.findNumber(number, *m_changeRow)) {
        info(tr(kKeyExists));
        return;
    }
    const qsizetype k = m_model->changeKey(*m_changeRow, number, type, m_noteEdit->text());
    endChange();
    selectKeyRow(k);
}

void KeyTablePanel::startChange(int modelRow)
{
    // Ignored while another change runs or for a row outside the view.
    if (changing() || modelRow < 0 || modelRow >= m_model->rowCount())
        return;
    const qsizetype k = m_model->keyRow(modelRow);
    const keys::KeyStore &store = m_model->store();
    const quint8 type = store.type(k);
    // With no device-type callback, or a device type of 0, any key type may be changed.
    const quint16 device = m_deviceType ? m_deviceType() : 0;
    if (device != 0 && !keys::deviceTakesKeyType(device, type)) {
        info(tr("Неподдерживаемый тип ключа для данного устройства"));
        return;
    }
    m_changeRow = k;
    m_addButton->setText(tr("Изменить"));
    m_addButton->setToolTip(tr("Enter — сохранить изменение, Esc — отменить его"));
    m_cancelShortcut->setEnabled(true);
    // The length limit is lifted first so the stored number text is not cut by setText;
    // onKeyTypeChanged then applies the type's limit, which clears a longer number.
    m_numberEdit->setMaxLength(32767);
    m_numberEdit->setText(store.numberText(k));
    m_noteEdit->setText(store.note(k));
    {
        const QSignalBlocker block(m_typeBox);
        m_typeBox->setCurrentIndex(keyTypeIndex(type));
    }
    onKeyTypeChanged();
    selectKeyRow(k);
    // The table is disabled for the change, so no other row can be clicked, deleted or
    // double-clicked meanwhile.
    m_table->setEnabled(false);
    m_numberEdit->setFocus();
}

void KeyTablePanel::endChange()
{
    // Back to add mode: empty fields, the first type, the table enabled, Escape off.
    m_changeRow.reset();
    m_numberEdit->clear();
    m_noteEdit->clear();
    {
        const QSignalBlocker block(m_typeBox);
        m_typeBox->setCurrentIndex(0);
    }
    onKeyTypeChanged();
    m_addButton->setText(tr("Добавить"));
    m_addButton->setToolTip(QString());
    m_cancelShortcut->setEnabled(false);
    m_table->setEnabled(true);
}

void KeyTablePanel::cancelChange()
{
    if (!changing())
        return;
    // Kept because endChange resets m_changeRow; the same key is selected again afterwards.
    const qsizetype k = *m_changeRow;
    endChange();
    selectKeyRow(k);
    m_table->setFocus(Qt::OtherFocusReason);
}

void KeyTablePanel::goToSearch()
{
    m_searchEdit->setFocus(Qt::ShortcutFocusReason);
    m_searchEdit->selectAll();
}

void KeyTablePanel::deleteKey(int modelRow)
{
    // Nothing is deleted during a change, for a row outside the view, or when there is no prompt
    // to ask.
    if (changing() || modelRow < 0 || modelRow >= m_model->rowCount() || !m_ctx.prompt)
        return;
    const qsizetype k = m_model->keyRow(modelRow);
    const QString text = tr("Вы действительно хотите удалить ключ \"%1\"").arg(m_model->store().numberText(k));
    if (m_ctx.prompt->question(Prompt::Icon::Question, tr("Удалить ключ"), text) != Prompt::Answer::Yes)
        return;
    m_model->removeKey(k);
    refreshCount();
}

void KeyTablePanel::clearTable()
{
    // An empty table is left alone, without a question.
    if (m_model->total() == 0 || !m_ctx.prompt)
        return;
    if (m_ctx.prompt->destructiveQuestion(tr("Очистить таблицу ключей"),
                                          tr("Вы действительно хотите очистить таблицу ключей?"))
        != Prompt::Answer::Yes)
        return;
    resetFilter();
    emptyTable();
    refreshCount();
}

// ---- Filter, sorting, header menu

void KeyTablePanel::applyFilter(int index)
{
    // The index is kept within the filter range, so -1 from an emptied box becomes the first
    // filter.
    const auto filter = static_cast<keys::KeyFilter>(std::clamp(index, 0, int(keys::KeyFilter::MasterRadio)));
    m_model->setFilter(filter);
    refreshCount();
}

void KeyTablePanel::onHeaderClick(int section)
{
    // A header click can move the header's own indicator; showSortIndicator puts back the model's
    // before the menu opens.
    if (section == KeyTableModel::ColMark) {
        showSortIndicator();
        m_headerMenu->popup(QCursor::pos());
        return;
    }
    if (section < KeyTableModel::ColNumber || section > KeyTableModel::ColNote) {
        showSortIndicator();
        return;
    }
    // The same column sorted ascending turns descending, anything else sorts ascending: Number
    // clicked three times goes ascending, descending, ascending.
    const Qt::SortOrder order = m_model->sortColumn() == section && m_model->sortOrder() == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    const WaitCursor wait;
    m_model->sort(section, order);
    showSortIndicator();
}

// ---- Search

void KeyTablePanel::paintSearchField(const QColor &colour)
{
    QPalette pal = m_searchEdit->palette();
    pal.setColor(QPalette::Base, colour);
    m_searchEdit->setPalette(pal);
}

void KeyTablePanel::resetSearchMark()
{
    // Acts only while the not-found mark is up: it goes, and the next search starts from the top.
    if (m_searchEdit->palette().color(QPalette::Base) != kNotFound)
        return;
    paintSearchField(Qt::white);
    // The next search starts from the beginning of the changed table.
    m_found = {};
    // The buttons come back while there is text, so the operator can search the changed table
    // again.
    m_findNextButton->setEnabled(!m_searchEdit->text().isEmpty());
    m_findPrevButton->setEnabled(!m_searchEdit->text().isEmpty());
}

void KeyTablePanel::searchFromStart()
{
    paintSearchField(Qt::white);
    if (m_searchEdit->text().isEmpty()) {
        m_findNextButton->setEnabled(false);
        m_findPrevButton->setEnabled(false);
        return;
    }
    // A new search text always starts from the beginning, not from the last found cell.
    m_found = {};
    search(true, true);
}

void KeyTablePanel::findNext()
{
    search(true, false);
}

void KeyTablePanel::findPrevious()
{
    search(false, false);
}

void KeyTablePanel::search(bool forward, bool fromTimer)
{
    const keys::KeyPattern pattern(m_searchEdit->text());
    // m_found is where the search goes on from. A miss clears it, so the next search starts from
    // the beginning.
    const std::optional<KeyTableModel::Cell> cell = m_model->find(pattern, m_found, forward);
    if (cell) {
        m_found = *cell;
        const QModelIndex at = m_model->index(cell->row, cell->column);
        m_table->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
        m_table->scrollTo(at);
    } else {
        m_found = {};
    }
    // Only the timer's search marks the field and sets the buttons; a miss from the buttons leaves
    // both enabled.
    if (!fromTimer)
        return;
    if (!cell)
        paintSearchField(kNotFound);
    m_findNextButton->setEnabled(cell.has_value());
    m_findPrevButton->setEnabled(cell.has_value());
}

bool KeyTablePanel::eventFilter(QObject *watched, QEvent *event)
{
    // Any key release in the search field restarts the timer, Enter included, so the search runs
    // again from the start.
    if (watched == m_searchEdit && event->type() == QEvent::KeyRelease) {
        m_searchTimer->start();
    } else if (watched == m_table && event->type() == QEvent::KeyPress
               && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        const QModelIndex cur = m_table->currentIndex();
        // Delete acts only on a current cell that is also selected. The event is then consumed, so
        // the table does not see it.
        if (cur.isValid() && m_table->selectionModel()->isSelected(cur)) {
            deleteKey(cur.row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Key files

void KeyTablePanel::loadKeysFromFile()
{
    // The order is: confirm, choose a file, read it under the busy guard, and only then touch the
    // table.
    if (!m_ctx.prompt)
        return;
    const QString title = tr("Считать ключи из файла");
    if (m_ctx.prompt->destructiveQuestion(title, tr("Вы действительно хотите считать ключи из файла в таблицу?\r\n\r\n"
                                                    "ВНИМАНИЕ: перед считыванием ключей таблица будет очищена!"))
        != Prompt::Answer::Yes)
        return;
    const QString path = m_ctx.prompt->openFileName(title, kCsvFilter);
    if (path.isEmpty())
        return;
    // A FIFO or a device node is refused, never waited on. The file is
    // streamed: one longer than any controller's memory by far, or with a
    // line longer than any the page writes, is refused before the table is
    // touched and without being held whole.
    keys::KeyFileLoad load;
    {
        const BusyGuard busy(m_ctx.busy);
        load = keys::readKeyFile(path);
    }
    // Too long a file is refused before the table is emptied, so the old keys stay.
    if (load.tooManyLines) {
        m_ctx.prompt->error(keys::keyFileTooLongText(path));
        return;
    }
    // From here the table is emptied whatever follows, also when the file could not be read.
    emptyTable();
    forgetSort();
    refreshCount();
    if (!load.readError.isEmpty()) {
        m_ctx.prompt->error(tr("Не удалось открыть файл \"%1\": %2").arg(path, load.readError));
        return;
    }
    // The rows are sorted by number and the table remembers the file as their source; a failed
    // load leaves the table empty and shows an error.
    if (load.ok()) {
        const BusyGuard busy(m_ctx.busy);
        m_model->setSortedByNumber(std::move(load.rows), keys::KeyTableSource::file(path));
    }
    if (!load.ok()) {
        m_ctx.prompt->error(tr("Ошибка чтения ключей из файла"));
        return;
    }
    refreshCount();
    if (m_ctx.log)
        m_ctx.log->addLine(tr("Ключи в кол-ве %1 считаны из файла%2")
                               .arg(QString::number(m_model->total()), keys::keyFileLoadNotes(load)),
                           SysColor::White);
}

void KeyTablePanel::saveKeysToFile()
{
    if (!m_ctx.prompt)
        return;
    // With nothing to save, no dialog is opened.
    if (m_model->total() == 0) {
        info(tr("Отсутствуют ключи для сохранения"));
        return;
    }
    resetFilter();
    const keys::KeyStore &store = m_model->store();
    // A ";" would make the line unreadable, a line break (a pasted note)
    // would cut the note and could bring in a key that was never there.
    if (const std::optional<qsizetype> k = store.findNoteWith(u";\n")) {
        // The message depends on whether the note has a ";". A note with both a ";" and a line
        // break is reported for the ";".
        selectKeyRow(*k);
        info((store.noteView(*k).contains(u';')
                  ? tr("Примечание ключа \"%1\" содержит знак \";\", который файл ключей не может хранить.\r\n"
                       "Уберите его из примечания и сохраните ключи ещё раз.")
                  : tr("Примечание ключа \"%1\" содержит перенос строки, который файл ключей не может хранить.\r\n"
                       "Уберите его из примечания и сохраните ключи ещё раз."))
                 .arg(store.numberText(*k)));
        return;
    }
    QString path = m_ctx.prompt->saveFileName(tr("Сохранить ключи в файл"), kCsvFilter, QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    // ".csv" is added only when there is no suffix: "keys" becomes "keys.csv", while "keys.txt"
    // stays as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    std::optional<QString> failure;
    {
        const BusyGuard busy(m_ctx.busy);
        // The optional holds the error text when saving failed, and is empty when it worked.
        failure = keys::saveKeyFile(store, path);
    }
    if (failure) {
        m_ctx.prompt->error(tr("Не удалось сохранить ключи в файл \"%1\": %2").arg(path, *failure));
        return;
    }
    if (m_ctx.log)
        m_ctx.log->addLine(tr("Ключи успешно сохранены в файл \"%1\"").arg(path), SysColor::White);
}

} // namespace kesta
