/*
 * Builds the keys page: a tool bar for key files, clearing, a type filter and search, a table view
 * over a KeyTableModel, entry fields for adding or changing one key, and buttons for the
 * controller's key memory. Every table change goes through m_model, and the panel follows its
 * countsChanged, sortChanged, dataChanged and contentsReplaced signals to refresh the count line,
 * the sort indicator and the search state. Changing a key is modal: startChange stores the key row
 * in m_changeRow and disables the table until addOrChangeKey or endChange ends it. Questions and
 * messages go through m_ctx.prompt; without one, the file, delete and clear actions return at
 * once.
 */
#include "keytablepanel.h"

#include "busyguard.h"
#include "deviceicons.h"
#include "keyfile.h"
#include "prompt.h"
#include "regularfile.h"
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
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kesta {

using keys::KeyTableModel;

namespace {

// Used only when a change's number fails the format check; the add path and a zero number use
// kBadKeyNumber.
const QString kBadKeyNumber = QStringLiteral("Неверный номер ключа.");
const QString kBadCardNumber = QStringLiteral("Неверный номер карты");
const QString kKeyExists = QStringLiteral("Ключ с указанным номером уже существует.");
const QString kCsvFilter = QStringLiteral("CSV (*.csv)");
// Background of the search field after a search from the timer found nothing; resetSearchMark
// compares the palette with this exact colour to tell whether the mark is set.
const QColor kNotFound(0xFF, 0x7F, 0x80);

// The parent must not be null, because its style supplies the icon.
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
    // Qt keeps override cursors on a stack, so each instance pushes one cursor and its destructor
    // pops that same one, even when the guarded code leaves early.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

KeyTablePanel::KeyTablePanel(AppContext &ctx, QWidget *parent)
    : QWidget(parent)
    , m_ctx(ctx)
{
    // The model has the panel as its parent, so the panel owns it.
    m_model = new KeyTableModel(this);
    m_model->setActionIcons(DeviceIcons::icon(QStringLiteral("rename")),
                            style()->standardIcon(QStyle::SP_DialogDiscardButton));

    // Tool bar.
    ToolButton5 = toolButton(this, QStringLiteral("ToolButton5"), QStringLiteral("Считать ключи из файла"),
                             QStyle::SP_DialogOpenButton);
    ToolButton6 = toolButton(this, QStringLiteral("ToolButton6"), QStringLiteral("Сохранить ключи в файл"),
                             QStyle::SP_DialogSaveButton);
    clearButton = toolButton(this, QStringLiteral("clearKeysButton"), QStringLiteral("Очистить таблицу ключей"),
                             QStyle::SP_TrashIcon);
    ComboBox15 = new QComboBox(this);
    ComboBox15->setObjectName(QStringLiteral("ComboBox15"));
    ComboBox15->addItems(keys::keyFilterItems());
    searchEdit = new QLineEdit(this);
    searchEdit->setObjectName(QStringLiteral("Edit5"));
    searchEdit->setToolTip(QStringLiteral("Поиск"));
    searchEdit->setAutoFillBackground(true);
    findPrevButton = toolButton(this, QStringLiteral("findPrevButton"), QStringLiteral("найти предыдущее вхождение"),
                                QStyle::SP_ArrowUp);
    findNextButton = toolButton(this, QStringLiteral("findNextButton"), QStringLiteral("найти следующее вхождение"),
                                QStyle::SP_ArrowDown);
    // The find buttons stay off until a search has found something.
    findPrevButton->setEnabled(false);
    findNextButton->setEnabled(false);
    // Debounce for typing in the search field: each edit or key release restarts this single-shot
    // timer, so searchFromStart runs kSearchDelayMs after the last keystroke.
    fastsearch2 = new QTimer(this);
    fastsearch2->setObjectName(QStringLiteral("fastsearch2"));
    fastsearch2->setSingleShot(true);
    fastsearch2->setInterval(kSearchDelayMs);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(ToolButton5);
    bar->addWidget(ToolButton6);
    bar->addWidget(clearButton);
    bar->addSpacing(8);
    bar->addWidget(ComboBox15);
    bar->addStretch(1);
    bar->addWidget(searchEdit);
    bar->addWidget(findPrevButton);
    bar->addWidget(findNextButton);

    // The table.
    AdvStringGrid1 = new QTableView(this);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    AdvStringGrid1->setModel(m_model);
    // The view never sorts by itself; header clicks reach onHeaderClick, which sorts the model.
    AdvStringGrid1->setSortingEnabled(false);
    AdvStringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    AdvStringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are never edited in place; a change goes through the entry fields below the table.
    AdvStringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AdvStringGrid1->setWordWrap(false);
    AdvStringGrid1->verticalHeader()->hide();
    AdvStringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    AdvStringGrid1->verticalHeader()->setDefaultSectionSize(AdvStringGrid1->fontMetrics().height() + 6);
    QHeaderView *header = AdvStringGrid1->horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(KeyTableModel::ColNote, QHeaderView::Stretch);
    header->setStretchLastSection(false);
    const QFontMetrics fm = AdvStringGrid1->fontMetrics();
    AdvStringGrid1->setColumnWidth(KeyTableModel::ColMark, 26);
    // Wide enough for twenty digits, the longest number numberTextFits accepts for a non-radio
    // key.
    AdvStringGrid1->setColumnWidth(KeyTableModel::ColNumber, fm.horizontalAdvance(QStringLiteral("18446744073709551615")) + 16);
    // Sized to the name of type code 5, plus the same 16-pixel margin as the number column.
    AdvStringGrid1->setColumnWidth(KeyTableModel::ColType, fm.horizontalAdvance(keys::keyTypeName(5)) + 16);
    AdvStringGrid1->setColumnWidth(KeyTableModel::ColChange, 26);
    AdvStringGrid1->setColumnWidth(KeyTableModel::ColDelete, 26);
    // The type code column stays in the model but is never shown.
    AdvStringGrid1->setColumnHidden(KeyTableModel::ColTypeCode, true);
    // The filter catches the Delete key on the table; see eventFilter.
    AdvStringGrid1->installEventFilter(this);

    headerMenu = new QMenu(this);
    headerMenu->setObjectName(QStringLiteral("headerMenu"));
    // This menu pops up when the header of the mark column is clicked, so the marks of all keys
    // can be set or cleared at once.
    QAction *all = headerMenu->addAction(QStringLiteral("Выбрать все ключи"));
    QAction *none = headerMenu->addAction(QStringLiteral("Снять выбор со всех ключей"));
    connect(all, &QAction::triggered, this, [this] { m_model->setAllChecked(true); });
    connect(none, &QAction::triggered, this, [this] { m_model->setAllChecked(false); });

    // Count line and entry fields.
    Label25 = new QLabel(this);
    Label25->setObjectName(QStringLiteral("Label25"));
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setAlignment(Qt::AlignRight);
    // Only digits can be typed; the maximum length follows the chosen key type through
    // applyNumberLengthRule.
    Edit3->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit3));
    KeyTypes = new QComboBox(this);
    KeyTypes->setObjectName(QStringLiteral("KeyTypes"));
    Edit4 = new QLineEdit(this);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Button13 = new QPushButton(QStringLiteral("Добавить"), this);
    Button13->setObjectName(QStringLiteral("Button13"));

    auto *fields = new QGridLayout;
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addWidget(new QLabel(QStringLiteral("Номер ключа:"), this), 0, 0);
    fields->addWidget(new QLabel(QStringLiteral("Тип ключа:"), this), 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Примечание:"), this), 0, 2);
    fields->addWidget(Edit3, 1, 0);
    fields->addWidget(KeyTypes, 1, 1);
    fields->addWidget(Edit4, 1, 2);
    fields->addWidget(Button13, 1, 3);
    fields->setColumnStretch(0, 2);
    fields->setColumnStretch(1, 3);
    fields->setColumnStretch(2, 3);

    // Reading and writing the controller's key memory.
    Button19 = new QPushButton(QStringLiteral("Считать"), this);
    Button19->setObjectName(QStringLiteral("Button19"));
    Button19->setToolTip(QStringLiteral("Считать все ключи из контроллера"));
    Button20 = new QPushButton(QStringLiteral("Записать"), this);
    Button20->setObjectName(QStringLiteral("Button20"));
    Button20->setToolTip(QStringLiteral("Записать все ключи в контроллер"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    auto *device = new QHBoxLayout;
    device->setContentsMargins(0, 0, 0, 0);
    device->addWidget(Button19);
    device->addWidget(Button20);
    device->addWidget(ProgressBar1, 1);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addLayout(bar);
    lay->addWidget(AdvStringGrid1, 1);
    lay->addWidget(Label25);
    lay->addLayout(fields);
    lay->addLayout(device);

    connect(ToolButton5, &QToolButton::clicked, this, &KeyTablePanel::loadKeysFromFile);
    connect(ToolButton6, &QToolButton::clicked, this, &KeyTablePanel::saveKeysToFile);
    connect(clearButton, &QToolButton::clicked, this, &KeyTablePanel::clearTable);
    connect(ComboBox15, &QComboBox::currentIndexChanged, this, &KeyTablePanel::applyFilter);
    // Only user edits restart the timer, because setText does not emit textEdited.
    connect(searchEdit, &QLineEdit::textEdited, fastsearch2, qOverload<>(&QTimer::start));
    searchEdit->installEventFilter(this);
    connect(fastsearch2, &QTimer::timeout, this, &KeyTablePanel::searchFromStart);
    connect(findNextButton, &QToolButton::clicked, this, &KeyTablePanel::findNext);
    connect(findPrevButton, &QToolButton::clicked, this, &KeyTablePanel::findPrevious);
    connect(header, &QHeaderView::sectionClicked, this, &KeyTablePanel::onHeaderClick);
    // A single click acts only in the two action columns: change starts editing that row, delete
    // asks before removing the key.
    connect(AdvStringGrid1, &QTableView::clicked, this, [this](const QModelIndex &i) {
        if (i.column() == KeyTableModel::ColChange)
            startChange(i.row());
        else if (i.column() == KeyTableModel::ColDelete)
            deleteKey(i.row());
    });
    // A double click on any column from ColNumber through ColNote starts a change, so those
    // columns must stay next to each other in the model's column order.
    connect(AdvStringGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.column() >= KeyTableModel::ColNumber && i.column() <= KeyTableModel::ColNote)
            startChange(i.row());
    });
    connect(KeyTypes, &QComboBox::currentIndexChanged, this, &KeyTablePanel::onKeyTypeChanged);
    connect(Button13, &QPushButton::clicked, this, &KeyTablePanel::addOrChangeKey);
    connect(m_model, &KeyTableModel::countsChanged, this, &KeyTablePanel::refreshCount);
    connect(m_model, &KeyTableModel::sortChanged, this, &KeyTablePanel::showSortIndicator);
    // Both m_found and m_changeRow point into the old contents, so they are dropped when the model
    // replaces its rows.
    connect(m_model, &KeyTableModel::contentsReplaced, this, [this] {
        m_found = {};
        if (changing())
            endChange();
    });
    // "Nothing found" was about the table as it was.
    connect(m_model, &KeyTableModel::countsChanged, this, &KeyTablePanel::resetSearchMark);
    // An edit of a cell can make a search that found nothing succeed now, so it clears the mark as
    // well.
    connect(m_model, &KeyTableModel::dataChanged, this, &KeyTablePanel::resetSearchMark);

    // Device type 0 gives the full list of key types.
    FillKeyTypes(0);
    refreshCount();
}

// ---- Type list and number field

void KeyTablePanel::FillKeyTypes(quint16 deviceType)
{
    // Keeps the codes in the same order as the combo items, so an index in one is an index in the
    // other.
    m_typeItems = keys::keyTypeItems(deviceType);
    {
        // With signals blocked, clear() and addItem() do not call onKeyTypeChanged for each
        // half-built state of the list.
        const QSignalBlocker block(KeyTypes);
        KeyTypes->clear();
        for (quint8 code : m_typeItems)
            KeyTypes->addItem(keys::keyTypeName(code), int(code));
        KeyTypes->setCurrentIndex(0);
    }
    // Applies the number length rule once, for the first type of the new list.
    onKeyTypeChanged();
}

int KeyTablePanel::getKeyTypesIdx(quint8 code) const
{
    return keys::getKeyTypesIdx(m_typeItems, code);
}

quint8 KeyTablePanel::chosenType() const
{
    // An empty combo has no data, so an ordinary key is assumed.
    const QVariant v = KeyTypes->currentData();
    return v.isValid() ? quint8(v.toInt()) : keys::kOrdinaryKey;
}

void KeyTablePanel::onKeyTypeChanged()
{
    applyNumberLengthRule();
}

void KeyTablePanel::applyNumberLengthRule()
{
    // A number that is too long for the new type is cleared, not cut short, so no wrong number is
    // left in the field.
    const int limit = keys::numberDigits(chosenType());
    if (Edit3->text().size() > limit)
        Edit3->clear();
    Edit3->setMaxLength(limit);
}

// ---- Table services

void KeyTablePanel::emptyTable()
{
    m_model->clear();
}

void KeyTablePanel::setRows(const std::vector<keys::KeyEntry> &entries)
{
    m_model->setRows(entries);
}

void KeyTablePanel::resetFilter()
{
    // setCurrentIndex emits no signal when the index is already 0, so the model filter is set
    // directly as well.
    ComboBox15->setCurrentIndex(0);
    m_model->setFilter(keys::KeyFilter::All);
}

void KeyTablePanel::refreshCount()
{
    // For example, with 3 of 12 keys passing the filter this reads "Показано ключей 3 из 12".
    Label25->setText(QStringLiteral("Показано ключей ") + QString::number(m_model->shown()) + QStringLiteral(" из ")
                     + QString::number(m_model->total()));
}

void KeyTablePanel::forgetSort()
{
    m_model->forgetSort();
}

void KeyTablePanel::showSortIndicator()
{
    QHeaderView *h = AdvStringGrid1->horizontalHeader();
    // Blocking stops setSortIndicator from emitting header signals, so the header shows the
    // model's sort state and changes nothing else.
    const QSignalBlocker block(h);
    h->setSortIndicatorShown(m_model->isSorted());
    h->setSortIndicator(m_model->sortColumn(), m_model->sortOrder());
}

void KeyTablePanel::selectKeyRow(qsizetype keyRow)
{
    // The store position is mapped to a visible row; a negative result means the key has no row in
    // the view, and nothing is selected.
    const int r = m_model->modelRow(keyRow);
    if (r < 0)
        return;
    const QModelIndex at = m_model->index(r, KeyTableModel::ColNumber);
    QItemSelectionModel *sel = AdvStringGrid1->selectionModel();
    // The current cell moves to the number column without touching the selection; the next call
    // then selects every column of that row.
    sel->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
    sel->select(QItemSelection(m_model->index(r, 0), m_model->index(r, KeyTableModel::ColumnCount - 1)),
                QItemSelectionModel::ClearAndSelect);
    AdvStringGrid1->scrollTo(at);
}

void KeyTablePanel::info(const QString &text)
{
    // Without a prompt the message is dropped.
    if (m_ctx.prompt)
        m_ctx.prompt->information(text);
}

// ---- Adding, changing, deleting, clearing

void KeyTablePanel::addOrChangeKey()
{
    const bool change = changing();
    const quint8 type = chosenType();
    const QString text = Edit3->text();
    // Checks digits and length for the chosen type before parsing, so parseDecimal does not
    // overflow here.
    if (!keys::numberTextFits(text, type)) {
        info(change ? kBadCardNumber : kBadKeyNumber);
        return;
    }
    // The filter is cleared before any selectKeyRow below, because a key hidden by the filter has
    // no row to select.
    resetFilter();
    // value_or(0) folds a failed parse into the zero check; a number such as "007" becomes 7 and
    // is written back as "7".
    const quint64 number = keys::parseDecimal(text).value_or(0);
    if (number == 0) {
        info(kBadKeyNumber);
        return;
    }
    Edit3->setText(QString::number(number));
    const keys::KeyStore &store = m_model->store();
    if (!change) {
        // In the add path a conflict reported by the store selects the clashing key and stops
        // before anything is added.
        if (const std::optional<qsizetype> other = store.findFamilyConflict(number, type)) {
            selectKeyRow(*other);
            info(kKeyExists);
            return;
        }
        // addKey returns the store position of the new key, which is then selected; both fields
        // are emptied for the next key.
        const qsizetype k = m_model->addKey(number, type, Edit4->text());
        Edit3->clear();
        Edit4->clear();
        selectKeyRow(k);
        refreshCount();
        Edit3->setFocus();
        return;
    }
    // In the change path the number is checked against the store with the changed key's own row
    // passed along.
    if (store.findNumber(number, *m_changeRow)) {
        info(kKeyExists);
        return;
    }
    // The store position can move with the change, so the row returned by changeKey is selected,
    // after endChange has enabled the table again.
    const qsizetype k = m_model->changeKey(*m_changeRow, number, type, Edit4->text());
    endChange();
    selectKeyRow(k);
}

void KeyTablePanel::startChange(int modelRow)
{
    // Only one change at a time, and only for a row that exists in the model.
    if (changing() || modelRow < 0 || modelRow >= m_model->rowCount())
        return;
    const qsizetype k = m_model->keyRow(modelRow);
    const keys::KeyStore &store = m_model->store();
    const quint8 type = store.type(k);
    // The device type comes from the m_deviceType callback when it is set; 0 skips the check, as
    // deviceTakesKeyType accepts every type for 0.
    const quint16 device = m_deviceType ? m_deviceType() : 0;
    if (device != 0 && !keys::deviceTakesKeyType(device, type)) {
        info(QStringLiteral("Неподдерживаемый тип ключа для данного устройства"));
        return;
    }
    m_changeRow = k;
    Button13->setText(QStringLiteral("Изменить"));
    // The length limit is lifted first so setText can take the stored number whole;
    // onKeyTypeChanged below applies the limit of the key's type again.
    Edit3->setMaxLength(32767);
    Edit3->setText(store.numberText(k));
    Edit4->setText(store.note(k));
    {
        // The signal is blocked so the type change calls onKeyTypeChanged only once, explicitly,
        // after the number is in the field.
        const QSignalBlocker block(KeyTypes);
        KeyTypes->setCurrentIndex(getKeyTypesIdx(type));
    }
    onKeyTypeChanged();
    selectKeyRow(k);
    // The table is disabled during the change, so no other row can be clicked, deleted or selected
    // until the change ends.
    AdvStringGrid1->setEnabled(false);
    Edit3->setFocus();
}

void KeyTablePanel::endChange()
{
    // Resetting m_changeRow is what makes changing() false and returns addOrChangeKey to adding.
    m_changeRow.reset();
    Edit3->clear();
    Edit4->clear();
    {
        const QSignalBlocker block(KeyTypes);
        KeyTypes->setCurrentIndex(0);
    }
    onKeyTypeChanged();
    Button13->setText(QStringLiteral("Добавить"));
    AdvStringGrid1->setEnabled(true);
}

void KeyTablePanel::deleteKey(int modelRow)
{
    // Deletion needs a prompt for the confirmation; without one it does nothing.
    if (changing() || modelRow < 0 || modelRow >= m_model->rowCount() || !m_ctx.prompt)
        return;
    // The model row is mapped to the store position before the question, so the question names the
    // key that will be removed.
    const qsizetype k = m_model->keyRow(modelRow);
    const QString text =
        QStringLiteral("Вы действительно хотите удалить ключ \"") + m_model->store().numberText(k) + QLatin1Char('"');
    if (m_ctx.prompt->question(Prompt::Icon::Question, QStringLiteral("Удалить ключ"), text) != Prompt::Answer::Yes)
        return;
    m_model->removeKey(k);
    refreshCount();
}

void KeyTablePanel::clearTable()
{
    // An empty table or a missing prompt means no question and no change.
    if (m_model->total() == 0 || !m_ctx.prompt)
        return;
    if (m_ctx.prompt->question(Prompt::Icon::Question, QStringLiteral("Очистить таблицу ключей"),
                               QStringLiteral("Вы действительно хотите очистить таблицу ключей?"))
        != Prompt::Answer::Yes)
        return;
    resetFilter();
    emptyTable();
    refreshCount();
}

// ---- Filter, sorting, header menu

void KeyTablePanel::applyFilter(int index)
{
    // currentIndexChanged sends -1 when the combo is emptied; the clamp turns that into 0, the
    // "all keys" filter, and caps any index above MasterRadio.
    const auto filter = static_cast<keys::KeyFilter>(std::clamp(index, 0, int(keys::KeyFilter::MasterRadio)));
    m_model->setFilter(filter);
    refreshCount();
}

void KeyTablePanel::onHeaderClick(int section)
{
    if (section == KeyTableModel::ColMark) {
        showSortIndicator();
        // The mark column header opens the select-all menu instead of sorting; the indicator is
        // restored because the clickable header may have moved it.
        headerMenu->popup(QCursor::pos());
        return;
    }
    // Columns outside ColNumber through ColNote are not sortable, so the click only restores the
    // model's indicator.
    if (section < KeyTableModel::ColNumber || section > KeyTableModel::ColNote) {
        showSortIndicator();
        return;
    }
    // A second click on the column sorted ascending sorts it descending; any other click sorts
    // ascending. For example, Number ascending and a click on Number gives descending, while a
    // click on Note gives Note ascending.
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
    QPalette pal = searchEdit->palette();
    pal.setColor(QPalette::Base, colour);
    searchEdit->setPalette(pal);
}

void KeyTablePanel::resetSearchMark()
{
    // This acts only when the field carries the not-found mark; otherwise the search state is left
    // as it is.
    if (searchEdit->palette().color(QPalette::Base) != kNotFound)
        return;
    paintSearchField(Qt::white);
    // The next search starts from the beginning of the changed table.
    m_found = {};
    // With text in the field the find buttons are enabled again, so the changed table can be
    // searched.
    findNextButton->setEnabled(!searchEdit->text().isEmpty());
    findPrevButton->setEnabled(!searchEdit->text().isEmpty());
}

void KeyTablePanel::searchFromStart()
{
    paintSearchField(Qt::white);
    // An empty search text disables both find buttons and searches nothing.
    if (searchEdit->text().isEmpty()) {
        findNextButton->setEnabled(false);
        findPrevButton->setEnabled(false);
        return;
    }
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
    // m_found holds the cell of the last hit; the model searches from it, and a default cell is
    // passed after any reset.
    const keys::KeyPattern pattern(searchEdit->text());
    const std::optional<KeyTableModel::Cell> cell = m_model->find(pattern, m_found, forward);
    if (cell) {
        m_found = *cell;
        const QModelIndex at = m_model->index(cell->row, cell->column);
        AdvStringGrid1->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
        AdvStringGrid1->scrollTo(at);
    } else {
        m_found = {};
    }
    // Only the timed search from the start shows a miss and sets the buttons; findNext and
    // findPrevious leave the field colour and the buttons as they are.
    if (!fromTimer)
        return;
    if (!cell)
        paintSearchField(kNotFound);
    findNextButton->setEnabled(cell.has_value());
    findPrevButton->setEnabled(cell.has_value());
}

bool KeyTablePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == searchEdit && event->type() == QEvent::KeyRelease) {
        // A key release also restarts the debounce timer, next to textEdited.
        fastsearch2->start();
    } else if (watched == AdvStringGrid1 && event->type() == QEvent::KeyPress
               && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        const QModelIndex cur = AdvStringGrid1->currentIndex();
        // Delete removes a key only while the current cell is also selected, and the event is
        // consumed only then; all other events go on to QWidget.
        if (cur.isValid() && AdvStringGrid1->selectionModel()->isSelected(cur)) {
            deleteKey(cur.row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Key files

void KeyTablePanel::loadKeysFromFile()
{
    if (!m_ctx.prompt)
        return;
    const QString title = QStringLiteral("Считать ключи из файла");
    if (m_ctx.prompt->question(Prompt::Icon::Question, title,
                               QStringLiteral("Вы действительно хотите считать ключи из файла в таблицу?\r\n\r\n"
                                              "ВНИМАНИЕ: перед считыванием ключей таблица будет очищена!"))
        != Prompt::Answer::Yes)
        return;
    // An empty path means the file dialog was cancelled.
    const QString path = m_ctx.prompt->openFileName(title, kCsvFilter);
    if (path.isEmpty())
        return;
    // A FIFO or a device node is refused, never waited on. A file longer than
    // any controller's memory by far is refused before the table is touched.
    FileContents file;
    bool tooLong = false;
    {
        // The busy guard covers only the file read and the size check, and ends before any message
        // box.
        const BusyGuard busy(m_ctx.busy);
        file = readRegularFile(path);
        // The size check runs only on data that was read, so a read error falls through to the
        // open-error message below.
        tooLong = file.ok() && keys::keyFileTooLong(file.data);
    }
    if (tooLong) {
        m_ctx.prompt->error(keys::keyFileTooLongText(path));
        return;
    }
    // From here the table is emptied even when the file could not be read, as the question warned.
    emptyTable();
    // The old sort is dropped because setSortedByNumber fills the model in number order.
    forgetSort();
    refreshCount();
    if (!file.ok()) {
        m_ctx.prompt->error(QStringLiteral("Не удалось открыть файл \"") + path + QStringLiteral("\": ") + file.error);
        return;
    }
    keys::KeyFileLoad load;
    {
        const BusyGuard busy(m_ctx.busy);
        load = keys::loadKeyFile(std::move(file.data));
        // Rows go into the model only when the whole file loaded; on failure the table stays
        // empty.
        if (load.ok())
            m_model->setSortedByNumber(std::move(load.rows));
    }
    if (!load.ok()) {
        m_ctx.prompt->error(QStringLiteral("Ошибка чтения ключей из файла"));
        return;
    }
    refreshCount();
    if (m_ctx.log)
        m_ctx.log->addLine(QStringLiteral("Ключи в кол-ве ") + QString::number(m_model->total())
                                   + QStringLiteral(" считаны из файла") + keys::keyFileLoadNotes(load),
                               SysColor::White);
}

void KeyTablePanel::saveKeysToFile()
{
    if (!m_ctx.prompt)
        return;
    // Saving an empty table is refused with a message, before any question or dialog.
    if (m_model->total() == 0) {
        info(QStringLiteral("Отсутствуют ключи для сохранения"));
        return;
    }
    // The filter is cleared so selectKeyRow can reach a key whose note is refused, even if the
    // filter hides it.
    resetFilter();
    const keys::KeyStore &store = m_model->store();
    // A ";" would make the line unreadable, a line break (a pasted note)
    // would cut the note and could bring in a key that was never there.
    if (const std::optional<qsizetype> k = store.findNoteWith(u";\n")) {
        selectKeyRow(*k);
        // The message names the semicolon when the note has one, and the line break otherwise.
        const QString what = store.noteView(*k).contains(u';') ? QStringLiteral("знак \";\"")
                                                               : QStringLiteral("перенос строки");
        info(QStringLiteral("Примечание ключа \"") + store.numberText(*k) + QStringLiteral("\" содержит ") + what
             + QStringLiteral(", который файл ключей не может хранить.\r\n"
                              "Уберите его из примечания и сохраните ключи ещё раз."));
        return;
    }
    QString path = m_ctx.prompt->saveFileName(QStringLiteral("Сохранить ключи в файл"), kCsvFilter,
                                              QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    // A name without a suffix gets ".csv", so "keys" becomes "keys.csv", while "keys.txt" stays as
    // it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    std::optional<QString> failure;
    {
        const BusyGuard busy(m_ctx.busy);
        // saveKeyFile returns an error text on failure and an empty optional on success.
        failure = keys::saveKeyFile(store, path);
    }
    if (failure) {
        m_ctx.prompt->error(QStringLiteral("Не удалось сохранить ключи в файл \"") + path + QStringLiteral("\": ")
                            + *failure);
        return;
    }
    if (m_ctx.log)
        m_ctx.log->addLine(QStringLiteral("Ключи успешно сохранены в файл \"") + path + QLatin1Char('"'),
                               SysColor::White);
}

} // namespace kesta
