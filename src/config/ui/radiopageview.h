#pragma once
// The radio receiver / barrier controller page (TabSheet9): the format
// choice, one panel per format of which exactly one shows, the
// standard-settings link and the working-mode button. It owns its RadioForm
// and mirrors it: each operator change is taken into the form, the form's
// rule for that control runs (radioform.h) and the controls show the result.

#include "configpage.h"
#include "radioform.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace kesta {

class Prompt;
class TenthsSpinBox;

class RadioPageView : public QWidget
{
    Q_OBJECT
public:
    explicit RadioPageView(QWidget *parent = nullptr);

    const RadioForm &form() const { return m_form; }

    // A record (80 hex digits) into the page; false, page unchanged, otherwise.
    bool decodeRecord(const QString &record);
    // The element to write; nullopt after showing the refusal (plain box, OK only).
    std::optional<QString> encodeRecord(Prompt *prompt);
    // "Показать стандартные настройки".
    void showDefaults(); // m_defaultsLink

signals:
    // The working-mode button was clicked.
    void modeRequested();

private:
    using Rule = std::function<void()>;

    // The panel of a format (RelayPanel … BarrierGatePanel).
    QScrollArea *panel(RadioFormat format) const { return m_panels[size_t(format)]; }

    QComboBox *choice(const QString &name, const QStringList &items, int *value, Rule rule = {});
    TenthsSpinBox *time(const QString &name, double *value);
    QSpinBox *number(const QString &name, int *value, int min, int max);
    QCheckBox *flag(const QString &name, const QString &text, bool *value, Rule rule = {});
    // A row of a group: label, one control (spanning) or two; returns the
    // label. Column 3 continues the last row on its right.
    QLabel *row(QGroupBox *group, const QString &label, QWidget *a, QWidget *b = nullptr, int column = 0);
    // A label with its control on the line below.
    QLabel *above(QGroupBox *group, const QString &label, QWidget *control);
    QGroupBox *group(const QString &title);
    // Groups one below the other, at the top of their place.
    QWidget *stack(std::initializer_list<QWidget *> groups);
    QScrollArea *makePanel(RadioFormat format, const char *name, QWidget *content);
    QWidget *fobButtons(const QString &prefix, std::array<bool, 4> &bt, const QStringList &texts, int columns = 4);
    // The group "Кнопки на брелоке" of a barrier panel.
    QGroupBox *fobGroup(const QString &prefix, std::array<bool, 4> &bt);
    // A row with a line list and its contact list; returns the contact list.
    QComboBox *lineRow(QGroupBox *g, const QString &label, const QString &name, const QString &modeName,
                       const QStringList &lines, int &line, int &mode, Rule rule = {});
    // Runs when the controls show the form: enabling, visibility, labels.
    void onShow(std::function<void()> f) { m_showState.push_back(std::move(f)); }

    QWidget *buildRelayPanel();
    QWidget *buildReaderPanel();
    QWidget *buildBarrierPanel(RadioFormat format);
    QWidget *buildGatePanel();
    // A barrier panel's grid: a group across the top, the barrier group on
    // the left, the other groups stacked on the right, the loops (if any)
    // across the bottom.
    QWidget *barrierGrid(QWidget *top, QWidget *barrier, QWidget *right, QWidget *loops);
    // Type, length and CRC check rows; names of the three controls.
    void wiegandGroup(QGroupBox *g, const std::array<QString, 3> &names, int &type, int &length, int &crc,
                      RadioFormat panel, bool *detail);

    void edited(const Rule &rule);
    void collect();
    void showForm();
    void scrollToTop();

    RadioForm m_form;
    bool m_updating = false;
    QComboBox *m_formatBox;
    QLabel *m_defaultsLink; // "Показать стандартные настройки"
    QPushButton *m_modeButton;
    std::array<QScrollArea *, 5> m_panels{};
    std::vector<std::pair<QComboBox *, int *>> m_choices;
    std::vector<std::pair<TenthsSpinBox *, double *>> m_times;
    std::vector<std::pair<QSpinBox *, int *>> m_numbers;
    std::vector<std::pair<QCheckBox *, bool *>> m_flags;
    std::vector<std::function<void()>> m_showState;
};

// The radio controller's record codec for the configuration page: decode fills the
// page; encode gives the element or shows the refusal through the prompt.
ConfigPage::RecordCodec radioCodec(RadioPageView &view, Prompt *prompt);

} // namespace kesta
