#pragma once
// The key table of the keys page with everything that works on it: the tool
// bar (key files, clearing, the type filter, the search), the table, the
// count line, the entry fields with their add/change button, and the
// progress bar and the "Считать"/"Записать" buttons that reading and writing
// a controller's key memory use. The rows live in a KeyTableModel.

#include "appcontext.h"
#include "keyentry.h"
#include "keytablemodel.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QColor;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QShortcut;
class QTableView;
class QTimer;
class QToolButton;

namespace kesta {

class ElidedLabel;

class KeyTablePanel : public QWidget
{
    Q_OBJECT
public:
    // Type code of the selected device, 0 when none is selected.
    using DeviceTypeSource = std::function<quint16()>;

    static constexpr int kSearchDelayMs = 500;

    explicit KeyTablePanel(AppContext &ctx, QWidget *parent = nullptr);

    void setDeviceTypeSource(DeviceTypeSource source) { m_deviceType = std::move(source); }
    keys::KeyTableModel *model() const { return m_model; }

    // The type list for a device type (0: no device selected); the first item is chosen.
    void listKeyTypesFor(quint16 deviceType);
    int keyTypeIndex(quint8 code) const;
    quint8 chosenType() const;

    // Table services for reading and writing a controller's key memory.
    void emptyTable();
    void setRows(const std::vector<keys::KeyEntry> &entries, const keys::KeyTableSource &source = {});
    void resetFilter();
    void refreshCount();
    void forgetSort();
    std::vector<keys::KeyEntry> keys() const { return m_model->entries(); }
    QProgressBar *progressBar() const { return m_progressBar; }
    // Where the keys came from, and the line above the table that says so.
    const keys::KeyTableSource &source() const { return m_model->source(); }
    QString sourceText() const;

    // Operator handlers.
    void addOrChangeKey();          // add a key, or complete a change (also Enter in the number or note field)
    void startChange(int modelRow); // change icon, or double click on columns 1..3
    void cancelChange();            // Escape during a change: the row stays as it was
    void goToSearch();              // Ctrl+F
    void deleteKey(int modelRow);   // delete icon, or the Delete key
    void clearTable();              // "Очистить таблицу ключей"
    void applyFilter(int index);    // an item of the filter list
    void onKeyTypeChanged();        // another key type: the number field's limit
    void onHeaderClick(int section);
    void searchFromStart();         // typing in the search field paused
    void findNext();
    void findPrevious();
    void loadKeysFromFile();        // "Считать ключи из файла"
    void saveKeysToFile();          // "Сохранить ключи в файл"

    // True between starting and completing a change.
    bool changing() const { return m_changeRow.has_value(); }
    // Kept search position (model row and column; -1 when none).
    keys::KeyTableModel::Cell searchPosition() const { return m_found; }

signals:
    // The operator pressed "Считать" (the controller's keys into the table)
    // or "Записать" (the table's keys into the controller).
    void readRequested();
    void writeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The number field takes as many digits as numbers of the chosen type have; a
    // longer number already typed is erased.
    void applyNumberLengthRule();
    void selectKeyRow(qsizetype keyRow);
    void endChange();
    void search(bool forward, bool fromTimer);
    void showSortIndicator();
    void paintSearchField(const QColor &colour);
    // After the table changed: a search field marked "nothing found" turns
    // white again, its buttons search the new table from its start.
    void resetSearchMark();
    void showSource();
    void info(const QString &text);

    AppContext &m_ctx;
    keys::KeyTableModel *m_model;
    QToolButton *m_loadFileButton;
    QToolButton *m_saveFileButton;
    QToolButton *m_clearButton;
    QComboBox *m_filterBox; // which keys the table shows
    QLineEdit *m_searchEdit;
    QToolButton *m_findPrevButton;
    QToolButton *m_findNextButton;
    QTimer *m_searchTimer; // the search after typing pauses
    ElidedLabel *m_sourceLabel; // where the keys came from
    QTableView *m_table;
    QMenu *m_headerMenu;
    QLabel *m_countLabel;
    QLineEdit *m_numberEdit;
    QComboBox *m_typeBox;
    QLineEdit *m_noteEdit;
    QPushButton *m_addButton; // "Добавить", or "Изменить" during a change
    QPushButton *m_readButton;
    QPushButton *m_writeButton;
    QProgressBar *m_progressBar;
    QShortcut *m_cancelShortcut; // Escape, while a change is in hand

    DeviceTypeSource m_deviceType;
    std::vector<quint8> m_typeItems;
    std::optional<qsizetype> m_changeRow;
    keys::KeyTableModel::Cell m_found;
};

} // namespace kesta
