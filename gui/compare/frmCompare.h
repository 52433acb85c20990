#pragma once

// The compare window: two configurations side by side, setting by setting, one table per tab of
// the editor. Each side is the form, the module (read when "Compare" is pressed) or a file (an
// image or a configuration text); both are put in ostrel's canonical form first, so that a value
// stored as the same bytes is no difference. Ticked rows go to the form as one undo step, or into
// the module: merged into its current image and written as an ordinary write (backup, write,
// read-back check). Identity and secret settings start unticked and masked.

#include "compare/compareLayout.h"
#include "configurationDiff.h"
#include "configurationModel.h"
#include "linkLoan.h"
#include "moduleSession.h"
#include "sheet/configurationSheet.h"

#include <QDateTime>
#include <QDialog>
#include <QPointer>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

class frmCompare : public QDialog {
    Q_OBJECT

public:
    enum class SourceKind { Form, Module, File };
    enum Side { Left = 0, Right = 1 };
    // The table's columns; the tick is in the caption's.
    enum Column { CaptionColumn, KeyColumn, LeftColumn, RightColumn, StatusColumn };

    // `editorSession` lends its link for the module's side and for writing; the window is modal
    // to the editor while it is open.
    frmCompare(ConfigurationModel& model, ModuleSession& editorSession, const QList<CompareTab>& tabs,
               QWidget* parent = nullptr);
    ~frmCompare() override;

    void setSource(Side side, SourceKind kind, const QString& file = {});
    // Starts the comparison; false (after a box) when it cannot start. `compared` follows.
    bool compare();
    bool isBusy() const;

    void setDifferencesOnly(bool on);
    void setSecretsShown(bool on);
    // The row of `key`, or nullptr.
    QTreeWidgetItem* row(const QString& key) const;
    QTreeWidget* table(int tab) const;
    QCheckBox* tabTick(int tab) const;
    QString sideTitle(Side side) const;

    // The ticked rows' values of the side that is not the form (the right one when neither is).
    void applyToForm();
    // The ticked rows merged into the module's current image and written; `applied` follows.
    bool applyToModule();

    // The rows the filter shows, per tab, with both sides' sources; secrets masked
    // (compareSheet.cpp).
    ConfigurationSheet sheet() const;
    void exportSheet();
    void printSheet();

public slots:
    // Closing the window, Escape and Close: refused while the module is being read or written.
    void reject() override;

signals:
    // The tables are filled, or the comparison failed (after a box).
    void compared(bool succeeded);
    // A write into the module has ended (its result was shown).
    void applied(const WriteOutcome& outcome);

protected:
    void changeEvent(QEvent* e) override;

private:
    struct SideState {
        SourceKind kind = SourceKind::Form;
        QString file;
        QComboBox* choice = nullptr;
        QLineEdit* path = nullptr;
        QPushButton* browse = nullptr;
        QLabel* title = nullptr;
        // Of the last comparison.
        QList<configtext::Section> sections;
        QString version;
        QString station;
        QString model;
        QDateTime when;
        std::unique_ptr<CanonicalForm> form;
        bool waiting = false;
    };
    enum class ModuleUse { None, Compare, Apply };

    void buildWindow();
    void retranslate();
    void sideChosen(Side side);
    void browse(Side side);
    bool startSide(Side side);
    void sideDone(Side side, bool succeeded, const QStringList& diagnostics);
    void moduleDecoded(const QList<configtext::Section>& sections, ModuleSession::Source source);
    void allSidesDone();
    void fillTables();
    void showRowValues(QTreeWidgetItem* item);
    void updateFilter();
    void updateTitles();
    QString titleText(const SideState& side) const;
    QString statusText(configurationDiff::Status status) const;
    Side valueSide(SourceKind target) const;
    QList<configtext::Section> tickedValues(Side from) const;
    void writeMerged(const QList<configtext::Section>& moduleSections);
    void showWritten(const WriteOutcome& outcome);
    bool refuseEmptySheet();

    ConfigurationModel& model;
    ModuleSession& editorSession;
    ModuleSession writer; // the editor's link, lent while the module is read or written
    LinkLoan loan{editorSession, writer};
    QList<CompareTab> layout;
    std::array<SideState, 2> sides;
    ModuleUse moduleUse = ModuleUse::None;
    bool failed = false;
    QList<configurationDiff::Row> rows;
    QList<configtext::Section> pendingChanges;
    QString writtenVersion; // what an apply to the module wrote, for the editor's base
    ConfigurationModel::Values writtenValues;

    QTabWidget* tabs = nullptr;
    QList<QTreeWidget*> tables;
    QList<QCheckBox*> tabTicks;
    QComboBox* filter = nullptr;
    QCheckBox* reveal = nullptr;
    QPushButton* compareButton = nullptr;
    QPushButton* toForm = nullptr;
    QPushButton* toModule = nullptr;
    QPushButton* closeButton = nullptr;
    QPushButton* printButton = nullptr;
    QPushButton* exportButton = nullptr;
    QLabel* status = nullptr;
    std::array<QLabel*, 2> sideLabels{};
    QString afterApply; // the result of an apply to the module, shown with the comparison that follows it
};
