#pragma once

// The configuration editor: every setting of a module as a field on eight tab pages. The fields
// come from one table (fieldTable.h); the definition files of an EEPROM version decide which tabs
// and fields that version has. The configuration text is written from and read into the fields,
// and ostrel, run as a child process, turns it into an image and back.
//
// The module operations (connection hand-over, test, read, write, calibration and the link's
// notices) live in frmProjectModule.cpp.

#include "editor/fieldTable.h"
#include "toolHandOver.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QTcpSocket;
class OstrelRun;
class Ui_frmProject;
class runoServis;

class frmProject : public QDialog {
    Q_OBJECT

public:
    // One field of the table: its widget (object name = section key) and whether the definition
    // file of the current version lists it.
    struct FieldEntry {
        QWidget* widget = nullptr;
        bool enabled = true;
        const fieldtable::Field* spec = nullptr;
    };

    // A page of the tab widget as the form was built, before any definition file removed it.
    struct TabEntry {
        QString caption;
        QWidget* page = nullptr;
    };

    explicit frmProject(QWidget* parent = nullptr);
    ~frmProject() override;

    const ToolHandOver& handOver() const { return given; }

    // The entry whose key is `key` (exact, case-sensitive); none after an error box.
    virtual FieldEntry* findField(QString key);
    // The index of the first time unit that contains `unit`, or -1.
    virtual int unitIndex(QString unit);

    const std::vector<FieldEntry>& fieldTable() const { return fields; }
    const std::vector<TabEntry>& tabList() const { return tabs; }

    // The EEPROM version the fields belong to; kept from one editor to the next.
    static QString eepromVersion;
    // Written for the unit combos' indexes; the last one stands for no unit.
    static const QStringList timeUnits;

    // A conversion by ostrel is running (its result is still to come).
    bool codecRunning() const;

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
    bool eventFilter(QObject* watched, QEvent* e) override;

    std::unique_ptr<Ui_frmProject> ui;

    // Connection state handed over by the main window (frmProjectModule.cpp).
    ToolHandOver given;
    QString commPassword;
    QPointer<QTcpSocket> socket;
    runoServis* runoService = nullptr;
    // The image being encoded goes to the module once the run succeeds.
    bool writePending = false;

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
    void createGeneratedFields();
    QWidget* createField(const fieldtable::Field& field);
    void decorateGroup(const fieldtable::GroupGrid& grid);
    void fillSideArrays();
    void retranslateGenerated();
    bool applyTabDefinitions(const QString& path);
    bool fieldAllowed(const QWidget* widget) const;
    void checkResponseRange(std::size_t n);

    // The module operations' own state and steps (frmProjectModule.cpp).
    struct ModuleState;
    ModuleState& moduleState();
    int testModule();
    bool moduleOperationAllowed(bool refuseWhileConverting);
    void setModuleBusy(bool busy);
    void updateModuleButtons();
    void moduleCodecRunHandled(bool succeeded);
    void writeBufferToModule();
    void reportWriteDifference();
    bool keepBackup();
    bool readModuleImage(QByteArray& image);
    QString backupLine();
    QString backupAdvice();
    ModuleState* moduleOps = nullptr; // a child object

    std::vector<FieldEntry> fields;
    std::vector<TabEntry> tabs;

    // Generated texts, kept with their source so that a language change can translate them again.
    struct GeneratedText {
        QWidget* widget;
        const char* source;
        QString argument;
        bool toolTip;
    };
    std::vector<GeneratedText> generatedTexts;

    // The conversion in progress: which handler its end goes to.
    enum class RunKind { None, Encode, Decode };
    OstrelRun* codecProcess = nullptr;
    RunKind runKind = RunKind::None;
};
