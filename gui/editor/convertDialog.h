#pragma once

// File > Convert to version…: ostrel moves the form's configuration to another EEPROM version and
// reports every setting of both versions (kept; changed to fit; new, set to its default; dropped).
// The report is shown first, with a filter for the four kinds; only "Convert" changes the form,
// as one step that undo takes back. The files ostrel works on live in a private temporary folder.

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include "configText.h"
#include "ostrelRun.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class ConfigurationModel;
class FormIndex;

class ConvertDialog : public QDialog {
    Q_OBJECT

public:
    // Converts the form's configuration (`model`, its settings named as `index` captions them).
    // `target` preselects a version (the module's, say); empty: the first one after the form's.
    ConvertDialog(const ConfigurationModel& model, const FormIndex& index, QWidget* parent,
                  const QString& target = {});
    ~ConvertDialog() override;

    // The converted configuration, once a report is shown.
    const QList<configtext::Section>& converted() const { return result; }
    QString targetVersion() const;
    // The key of a report row's first item (its text is the setting's caption).
    static constexpr int KeyRole = Qt::UserRole + 1;

    // The EEPROM versions the editor can edit: those `ostrel -V` lists that have definition files.
    static QStringList editableVersions();
    // Of `listed`, those with definition files.
    static QStringList editable(const QStringList& listed);
    // Every setting of `version` at the default ostrel gives a setting new to a layout; empty
    // with `reason` when ostrel fails.
    static QList<configtext::Section> versionDefaults(const QString& version, QString& reason);

private:
    void showVersions(const QString& target);
    void startRun();
    void runFinished();
    void showReport(const QByteArray& json);
    void applyFilter();
    void fail(const QString& text);

    const ConfigurationModel& model;
    const FormIndex& index;
    QComboBox* versions;
    QComboBox* filter;
    QTableWidget* table;
    QLabel* summary;
    QPushButton* convertButton;
    OstrelRun run{this}; // lists the versions, then converts to the one chosen
    bool listed = false;
    QTemporaryDir folder;
    QList<configtext::Section> result;
};
