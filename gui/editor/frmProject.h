#pragma once

// The configuration editor: a view of one configuration model. Every setting of a module is a
// field on eight tab pages; the fields come from one table (fieldTable.h), the definition files of
// an EEPROM version decide which tabs and fields that version has, and each field is bound to its
// key in the model both ways (frmProjectBinding.cpp). The module session carries the model's text
// to ostrel and the module and back; frmProjectSession.cpp wires the buttons and menus to it and
// shows what it reports.

#include "configurationModel.h"
#include "editor/fieldTable.h"
#include "editor/formIndex.h"
#include "moduleSession.h"
#include "operationResult.h"
#include "toolHandOver.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <utility>
#include <vector>

class ChangeMarks;
class EditActions;
class FieldSearch;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QTcpSocket;
class Ui_frmProject;
class runoServis;

class frmProject : public QDialog {
    Q_OBJECT

public:
    using FieldEntry = FormIndex::FieldEntry;
    using TabEntry = FormIndex::TabEntry;

    explicit frmProject(QWidget* parent = nullptr);
    ~frmProject() override;

    const ToolHandOver& handOver() const { return session->handOver(); }
    ConfigurationModel& configuration() { return *model; }
    ModuleSession& moduleSession() { return *session; }

    // The entry whose key is `key` (exact, case-sensitive); none after an error box.
    virtual FieldEntry* findField(QString key);
    // The index of the first time unit that contains `unit`, or -1.
    virtual int unitIndex(QString unit);

    // The fields, the tabs and their captions, for the helpers and the compare window.
    const FormIndex& formIndex() const { return fieldsAndTabs; }
    const std::vector<FieldEntry>& fieldTable() const { return fieldsAndTabs.fields(); }
    const std::vector<TabEntry>& tabList() const { return fieldsAndTabs.tabs(); }

    // The EEPROM version a new editor starts with: the version of the last editor's
    // configuration ("1.8" at program start). An editor's own version is its model's.
    static QString lastVersion();
    static void setLastVersion(const QString& version);
    // Written for the unit combos' indexes; the last one stands for no unit.
    static const QStringList timeUnits;

    // A conversion by ostrel is running (its result is still to come).
    bool codecRunning() const;

    // The fields as configuration text (frmProjectBinding.cpp): each kind written and read by one rule.
    QStringList fieldValues(const FieldEntry& entry) const;
    void applyValues(FieldEntry& entry, const QStringList& values);
    // Writes the configuration of `version` into a new text file; false after an error box.
    bool writeConfigurationText(const QString& path, const QString& version);
    // Reads a configuration text into the form; a missing file reads as empty.
    void readConfigurationText(const QString& path);

    // The EEPROM image the form was last read from or saved to; empty for a new form or one read
    // from the module. The title names it and "Save" writes it.
    QString documentPath() const { return document; }
    // File > Save: the form into documentPath(), or "Save as" when there is none.
    void saveDocument();
    // Reads an image into the form, after the question about unsaved changes; a recent file that
    // is gone is taken off the list with a message.
    void openRecent(const QString& path);

signals:
    // An encode or decode run has been handled: fields filled, red marks set, or the error shown.
    void codecRunHandled(bool succeeded);

public slots:
    virtual void setCommParam(int protocol, runoServis* runoServicePtr, QString stationName, QTcpSocket* sock,
                              QString p, int userID);
    virtual void socketDisconnected();
    virtual void timerConnectionExpired();
    virtual void checkDIResponseRange();
    virtual void CreateQimFile(QString* strQimName, QString* eep_ver);
    virtual void QimCodingFinished();
    virtual void SetNonErrorStateFromLE();
    virtual void SetNonErrorStateFromCB();
    virtual void SaveToFile();
    virtual void SetEnableAIAlarm();
    virtual void SetEnableAIGeneral();
    virtual void SetEnableAllEEPVer(QString* eepver);
    virtual void ReadFromFile();
    virtual void QimDecodeFinished();
    virtual void ReadAndTranslateQimFile(QString qim_file_name);
    virtual int TestConnection();
    virtual void ReadEEPROM_runo();
    virtual void WriteEEPROM_runo();
    virtual void insertSender();
    virtual void removeSender();
    virtual void removeAllSenders();
    virtual void Calibration();
    bool event(QEvent* e) override;
    virtual void directReadTimedOut();
    virtual void Progress(QString* text);
    virtual void languageChange();

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    std::unique_ptr<Ui_frmProject> ui;

    void closeEvent(QCloseEvent* e) override;
    void reject() override;

    ConfigurationModel* model;                  // a child
    ModuleSession* session;                     // a child
    class TransferProgress* transfer = nullptr; // the bar under the status box; a child
    runoServis* runoService = nullptr;
    QPointer<QTcpSocket> socket;

    // Side arrays: the same widgets as in the field table, by input number.
    std::array<QLineEdit*, 8> leDITime{};
    std::array<QComboBox*, 8> cbDITimeUnit{};
    std::array<QLineEdit*, 8> leDILock{};
    std::array<QComboBox*, 8> cbDILockUnit{};
    std::array<QCheckBox*, 4> chkAIUsed{};
    std::array<QComboBox*, 4> cmbGain{};
    std::array<QLineEdit*, 4> leAIName{};
    std::array<QComboBox*, 4> cmbAIFormat{};
    std::array<QLineEdit*, 4> leAIUnit{};
    std::array<QLineEdit*, 4> leAIUof{};
    std::array<QLineEdit*, 4> leAIKor{};
    std::array<QCheckBox*, 4> chkAIAlarm{};
    std::array<QLineEdit*, 4> leAlarmLo{};
    std::array<QLineEdit*, 4> leAlarmHi{};

private:
    void buildMenu();
    // File > History…: the backups of the connected module.
    void showHistory();
    void buildFileTools();
    void fillRecentMenu(QMenu* menu);
    void connectDocument();
    void readFile(const QString& path);
    void updateTitle();
    void showConnection();
    void scrollPages();
    void compactHeader();
    int menuBarWidth() const;
    void nameFields();
    void buildChangeTools();
    void newConfiguration();
    bool convertForm(const QString& target);
    void createGeneratedFields();
    QWidget* createField(const fieldtable::Field& field);
    void decorateGroup(const fieldtable::GroupGrid& grid);
    void fillSideArrays();
    void retranslateGenerated();
    bool applyTabDefinitions(const QString& path);
    bool applyFieldDefinitions(const QString& version);
    bool fieldAllowed(const QWidget* widget) const;
    void checkResponseRange(std::size_t n);

    // The binding of the fields to the model (frmProjectBinding.cpp).
    void bindFields();
    void keepDefaults();
    QStringList versionKeys() const;
    void switchVersion(const QString& version);
    void fieldEdited(const QWidget* origin);
    void showModel();
    void absorbDerivedValues();
    void readSections(const QList<configtext::Section>& sections);
    void markCodecErrors(const QList<OstrelDiagnostic>& diagnostics);
    void showField(QWidget* field);
    void markRed(QLineEdit* edit, const QString& message);
    void clearMark(QLineEdit* edit);
    void clearAllMarks();
    const class VersionSchema& schema() const;
    void checkTyped(const QStringList& keys);
    void paintTypingProblem(QLineEdit* edit);
    bool refuseTypingProblems();
    void settleDurations();
    void settleStoredNumbers(const QHash<QString, QString>& typedToStored,
                             const QHash<QString, QString>& typed);
    void showTextNotWritten(const QString& path, const QString& reason);

    // The module session's side (frmProjectSession.cpp).
    void connectSession();
    bool moduleOperationAllowed(bool refuseWhileConverting);
    bool refuseSecondRun();
    void updateModuleButtons();
    void showIdentity(const ModuleIdentity& module);
    void showDecoded(const QList<configtext::Section>& sections, ModuleSession::Source source,
                     const QString& image);
    void showDecodeFailure(const QString& image, const QStringList& reasons, bool programFailed);
    void showEncodeFailure(const QList<OstrelDiagnostic>& diagnostics, bool programFailed);
    void askWithoutBackup(const QString& reason);
    void showWritten(const WriteOutcome& outcome);
    void takeStoredValues();
    void sessionIdle();
    void showWriteCancelled(const QString& backupPath);
    void writeBackupBack(const QString& backupPath);
    bool mayClose();
    bool mayReplaceChanges(bool closing);
    bool hasUnsavedEdits() const;
    bool versionFitsModule();
    QString backupLine(const QString& path) const;
    QString backupAdvice(const QString& path) const;
    enum class AfterDecode { Nothing, TestConnection };
    AfterDecode afterDecode = AfterDecode::Nothing;
    bool closeWhenIdle = false;
    bool changesAnswered = false; // the lost connection asked about the changes already
    bool closeChecked = false;    // inside a close that mayClose allowed
    QString closingResult; // the result shown in a box when the window closes after a write
    OperationResult result; // of the module read or write that runs; said once it has ended
    void startResult(OperationResult::Operation what);
    bool showStoppedResult(); // an operation that stopped short: its result, once; true when shown
    QMetaObject::Connection socketWatch;

    ChangeMarks* changeMarks = nullptr; // a child
    EditActions* editActions = nullptr; // a child
    FieldSearch* fieldSearch = nullptr; // a child

    FormIndex fieldsAndTabs;
    ConfigurationModel::Values defaults; // every field's value in a new form
    bool showingModel = false;           // model -> widgets: the widgets' signals are not edits

    // Generated texts, kept with their source so that a language change can translate them again.
    struct GeneratedText {
        QWidget* widget;
        const char* source;
        QString argument;
        bool toolTip;
    };
    std::vector<GeneratedText> generatedTexts;

    QString document;                      // see documentPath()
    QLabel* rightsLabel = nullptr;         // in the header: the rights of the login
    std::vector<QScrollArea*> pageScrolls; // one per tab page
    bool placed = false;                   // given its stored or first size and position

    // Red fields and the connection that clears each mark at the first edit.
    QHash<QLineEdit*, QMetaObject::Connection> errorMarks;
    // Fields whose typed value the module cannot store, with the reason; red while it holds.
    QHash<QLineEdit*, QString> typingProblems;
    class QTimer* settleTimer = nullptr; // a child: the pause after typing
};
