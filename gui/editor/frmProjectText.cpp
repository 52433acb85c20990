// The fields as configuration text and back, and the converter runs that turn the text into an
// image and an image into text.

#include "editor/frmProject.h"

#include "messages.h"
#include "ostrelRun.h"
#include "ui_frmProject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace {

using fieldtable::Kind;
using fieldtable::Marker;

// Working file for the configuration text, shared by both directions: written here before an
// encode and read back after a decode. It is a relative path, so it lives in the current working
// folder.
const QString textFile = QStringLiteral(".qim.tmp");
// "Save as" encodes here first, so that the chosen file is replaced only by a whole image.
const QString saveFile = QStringLiteral(".save.qim");

// Written in place of a value when a field's input is unused or its limit is unset; shownText
// turns each of them back into an empty line edit.
const QString undefinedValue = QStringLiteral("undefined");
const QString minusInf = QStringLiteral("-inf");
const QString plusInf = QStringLiteral("+inf");

// Tests WA_ForceDisabled rather than isEnabled(), so a widget greyed out only because its parent
// is disabled still counts as enabled here.
bool ownEnabled(const QWidget* widget) {
    return !widget->testAttribute(Qt::WA_ForceDisabled);
}

// A working file that may hold passwords: made anew, readable by its owner only.
bool createPrivateFile(QFile& file, QString& reason) {
    // The old file is removed first because the owner-only permissions below are applied only when
    // the file is created; NewOnly then fails if the file appears again before the open.
    if (file.exists() && !file.remove()) {
        reason = file.errorString();
        return false;
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        reason = file.errorString();
        return false;
    }
    return true;
}

// A value as a line edit shows it: the markers of an unused input or an unset limit show as
// nothing.
QString shownText(const QString& value) {
    // Any value equal to one of the three markers shows as an empty edit, so writing the field
    // back out yields the marker again.
    return value == undefinedValue || value == minusInf || value == plusInf ? QString() : value;
}

// Returns the text to write for one line edit. For example, an alarm limit with MinusInfWhenUnset
// writes "5" while it is enabled and holds 5, but "-inf" when it is empty or disabled.
// UndefinedWhenEmpty ignores the enabled state.
QString lineEditValue(const QLineEdit* edit, Marker marker) {
    const QString text = edit->text();
    switch (marker) {
    case Marker::None:
        return text;
    case Marker::UndefinedWhenDisabled:
        return ownEnabled(edit) ? text : undefinedValue;
    case Marker::MinusInfWhenUnset:
        return ownEnabled(edit) && !text.isEmpty() ? text : minusInf;
    case Marker::PlusInfWhenUnset:
        return ownEnabled(edit) && !text.isEmpty() ? text : plusInf;
    case Marker::UndefinedWhenEmpty:
        return text.isEmpty() ? undefinedValue : text;
    }
    // Reached only for a marker value outside the enumeration; the raw text is written.
    return text;
}

// One section of a configuration text: its key and its values in file order.
struct Section {
    QString key;
    QStringList values;
};

// Section lines are "[" key "]" (every bracket dropped), value lines a quoted value (every
// double quote dropped); empty lines, comments and other lines are skipped.
QList<Section> readSections(QFile& file) {
    // Sections are returned in file order. A key that appears twice gives two sections, and both
    // are applied in turn.
    QList<Section> sections;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        QString line = in.readLine();
        // Strips a trailing carriage return, so a text with CRLF line ends also reads correctly
        // when the file was not opened in text mode.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QLatin1Char('['))) {
            // Every bracket is removed, not just the outer pair: "[a]b]" gives the key "ab".
            line.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
            sections.append({line, {}});
        } else if (line.startsWith(QLatin1Char('"')) && !sections.isEmpty()) {
            // Value lines before the first section have no section to join and are dropped. The
            // line "\"12\"" becomes the value 12.
            sections.last().values.append(line.remove(QLatin1Char('"')));
        }
    }
    return sections;
}

} // namespace

// Gives exactly one value for each kind except the list box, which gives one value per row
// (possibly none). A check box gives "1" or "0". An index combo gives its index, which is -1 when
// nothing is selected.
QStringList frmProject::fieldValues(const FieldEntry& entry) const {
    QWidget* widget = entry.widget;
    switch (entry.spec->kind) {
    case Kind::LineEdit:
        return {lineEditValue(static_cast<QLineEdit*>(widget), entry.spec->column->marker)};
    case Kind::CheckBox:
        return {static_cast<QCheckBox*>(widget)->isChecked() ? QStringLiteral("1") : QStringLiteral("0")};
    case Kind::IndexCombo:
        return {QString::number(static_cast<QComboBox*>(widget)->currentIndex())};
    case Kind::UnitCombo: {
        const int index = static_cast<QComboBox*>(widget)->currentIndex();
        // A unit combo writes the unit name at its index; an empty combo (index -1) or an index
        // past timeUnits writes an empty value.
        return {index >= 0 && index < timeUnits.size() ? timeUnits[index] : QString()};
    }
    case Kind::ListBox: {
        QStringList values;
        auto* list = static_cast<QListWidget*>(widget);
        for (int i = 0; i < list->count(); ++i)
            values << list->item(i)->text();
        return values;
    }
    }
    return {};
}

// Undoes fieldValues for one field. Only the first value is used for single-valued kinds, and an
// empty value list leaves those widgets as they are.
void frmProject::applyValues(FieldEntry& entry, const QStringList& values) {
    QWidget* widget = entry.widget;
    if (entry.spec->kind == Kind::ListBox) {
        // Every value is one allowed sender, so that an image read and written back keeps them.
        auto* list = static_cast<QListWidget*>(widget);
        // The list is cleared even when the section has no values, so an empty section empties the
        // list.
        list->clear();
        list->addItems(values);
        return;
    }
    if (values.isEmpty())
        return;
    const QString& value = values.first();
    switch (entry.spec->kind) {
    case Kind::LineEdit:
        static_cast<QLineEdit*>(widget)->setText(shownText(value));
        break;
    case Kind::CheckBox:
        // Any text that is not a number converts to 0 and unchecks the box.
        static_cast<QCheckBox*>(widget)->setChecked(value.toInt() != 0);
        break;
    case Kind::IndexCombo:
        static_cast<QComboBox*>(widget)->setCurrentIndex(value.toInt());
        break;
    case Kind::UnitCombo: {
        // An unknown unit name gives a negative index: the user is told, and the combo keeps its
        // current unit.
        const int index = unitIndex(value);
        if (index < 0)
            messages::error(this, tr("Error, unknown unit '%1'.").arg(value));
        else
            static_cast<QComboBox*>(widget)->setCurrentIndex(index);
        break;
    }
    case Kind::ListBox:
        break;
    }
}

// Writes "[version]" and its quoted value first, then one section per enabled field, keyed by the
// widget's object name and in the order of fields. For example: [version] "3", [leName] "Pump",
// with each bracket and quoted line on its own line.
bool frmProject::writeConfigurationText(const QString& path, const QString& version) {
    QFile file(path);
    QString reason;
    if (!createPrivateFile(file, reason)) {
        messages::error(this, tr("Cannot write the configuration text '%1'. Check that the working folder is "
                                 "writable and not full.")
                                  .arg(QDir::current().absoluteFilePath(path)),
                        reason);
        return false;
    }
    QString v = version;
    // SetEnableAllEEPVer is given a copy, so the version written below is always the caller's
    // string as passed in.
    SetEnableAllEEPVer(&v);

    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    out << "[version]\n\"" << version << '"';
    for (const FieldEntry& entry : fields) {
        // Disabled entries are left out of the text, so reading that text back leaves their
        // widgets untouched.
        if (!entry.enabled)
            continue;
        out << "\n[" << entry.widget->objectName() << ']';
        for (const QString& value : fieldValues(entry))
            out << "\n\"" << value << '"';
    }
    out.flush();
    // The stream status, the flush and the file error are all checked. On any failure the partial
    // text is deleted so that no encode can run on a truncated file.
    if (out.status() != QTextStream::Ok || !file.flush() || file.error() != QFileDevice::NoError) {
        reason = file.errorString();
        file.close();
        file.remove();
        messages::error(this, tr("Cannot write the configuration text '%1'. Check that the working folder is "
                                 "writable and not full.")
                                  .arg(QDir::current().absoluteFilePath(path)),
                        reason);
        return false;
    }
    return true;
}

void frmProject::readConfigurationText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return; // a missing text reads as empty
    const QList<Section> sections = readSections(file);
    for (const Section& section : sections) {
        if (section.key == QLatin1String("version")) {
            const QString version = section.values.value(0);
            // The user is warned when the image's version differs from the current one, but the
            // image's version is adopted in either case.
            if (version != eepromVersion)
                messages::warning(this, tr("Data format doesn't match with the version of the EEPROM supported by "
                                           "the module.\nThis could happen when old configuration is stored in "
                                           "the new module. After the upload it will be OK."));
            eepromVersion = version;
            SetEnableAllEEPVer(&eepromVersion);
            continue;
        }
        // Sections whose key names no field are ignored.
        if (FieldEntry* entry = findField(section.key))
            applyValues(*entry, section.values);
    }
    // The "used" and "alarm" boxes are not stored in the text; they are derived from whether the
    // edits hold text. Since shownText empties "undefined", an unused input reads back unchecked.
    // This assumes the four arrays have at least as many entries as chkAIUsed.
    for (std::size_t a = 0; a < chkAIUsed.size(); ++a) {
        chkAIUsed[a]->setChecked(!leAIKor[a]->text().isEmpty());
        chkAIAlarm[a]->setChecked(!leAlarmLo[a]->text().isEmpty() || !leAlarmHi[a]->text().isEmpty());
    }
    // Called only after every check box has been set from the text.
    SetEnableAIAlarm();
}

// The converter runs.

bool frmProject::refuseSecondRun() {
    // A true result means the caller must stop; the user sees the reason in the status label.
    if (!codecRunning())
        return false;
    ui->lblStatus->setText(tr("Ostrel is still converting; try again when it has finished."));
    return true;
}

void frmProject::CreateQimFile(QString* strQimName, QString* eep_ver) {
    if (refuseSecondRun())
        return;
    // The encode starts only when the whole text was written. Both pointers are dereferenced and
    // must not be null.
    if (!writeConfigurationText(textFile, *eep_ver))
        return;
    startCodec(RunKind::Encode, *strQimName);
}

void frmProject::ReadAndTranslateQimFile(QString qim_file_name) {
    if (refuseSecondRun())
        return;
    // A decode that fails must not leave the text of an earlier one to be read as this image's.
    QFile text(textFile);
    QString reason;
    // Recreating the file leaves it empty, so if the converter writes nothing,
    // readConfigurationText finds no sections.
    if (!createPrivateFile(text, reason)) {
        messages::error(this, tr("Cannot write the configuration text '%1'. Check that the working folder is "
                                 "writable and not full.")
                                  .arg(QDir::current().absoluteFilePath(textFile)),
                        reason);
        return;
    }
    // Closed before the run, so the converter is the only writer of the file.
    text.close();
    startCodec(RunKind::Decode, qim_file_name);
}

void frmProject::startCodec(RunKind kind, const QString& imageFile) {
    // One OstrelRun is created on first use and reused afterwards. The finished connection is
    // therefore made only once, and each run reaches its handler a single time.
    if (!codecProcess) {
        codecProcess = new OstrelRun(this);
        connect(codecProcess, &OstrelRun::finished, this, [this] {
            // runKind is copied and reset to None before the handler is called, so code in the
            // handler sees no run kind pending.
            const RunKind finished = runKind;
            runKind = RunKind::None;
            if (finished == RunKind::Encode)
                QimCodingFinished();
            else if (finished == RunKind::Decode)
                QimDecodeFinished();
        });
    }
    // runKind and runImage are set before the run starts. The finished handler relies on both, and
    // SaveToFile checks runKind right after this returns.
    runKind = kind;
    runImage = imageFile;
    ui->lblStatus->setText(kind == RunKind::Encode ? tr("Creating the EEPROM image...")
                                                   : tr("Reading the EEPROM image..."));
    // An encode reads textFile and writes the image; a decode reads the image and writes textFile.
    if (kind == RunKind::Encode)
        codecProcess->encode(textFile, imageFile);
    else
        codecProcess->decode(imageFile, textFile);
    // A module operation would reuse the working files under this run: its buttons wait for it.
    updateModuleButtons();
}

void frmProject::QimCodingFinished() {
    ui->lblStatus->clear();
    // The save target is taken and cleared first, so none of the exits below leaves a target for a
    // later run.
    const QString target = saveTarget;
    saveTarget.clear();
    if (codecProcess->failedToStart()) {
        messages::error(this, tr("Internal error starting Ostrel, please reinstall Telvor."),
                        codecProcess->diagnosticLines().join(QLatin1Char('\n')));
        emit codecRunHandled(false);
        return;
    }
    if (!codecProcess->succeeded()) {
        markCodecErrors(codecProcess->diagnosticLines());
        // A failed encode removes the working image only when this was a "Save as" run; the user's
        // chosen file was never touched.
        if (runImage == saveFile)
            QFile::remove(saveFile);
        emit codecRunHandled(false);
        return;
    }
    // codecRunHandled is emitted once on every path: false on any failure, true after a successful
    // encode and, for "Save as", after the copy to the chosen file.
    if (!target.isEmpty() && !keepSavedImage(target)) {
        emit codecRunHandled(false);
        return;
    }
    if (!target.isEmpty())
        ui->lblStatus->setText(tr("Saved to %1").arg(QDir::toNativeSeparators(target)));
    emit codecRunHandled(true);
}

// Turns ostrel's "E: " lines (with the keys on the "F: " line after them) into red fields and its
// "G: " lines into message boxes.
void frmProject::markCodecErrors(const QStringList& lines) {
    // Becomes true once any key names a known field, and stays true for the rest of the lines. For
    // example, "E: out of range", then "F: leA leB", then "G: 2 errors" turns leA and leB red with
    // the tooltip "out of range" and then shows the red-values message.
    bool found = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.contains(QLatin1String("E: "))) {
            line.remove(QLatin1String("E: "));
            const QString message = line;
            // The line after an "E: " line is always consumed as its key line, whether or not it
            // starts with "F: ".
            QString keyLine = ++i < lines.size() ? lines[i] : QString();
            keyLine.remove(QLatin1String("F: "));
            for (const QString& key : keyLine.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                FieldEntry* entry = findField(key);
                if (!entry)
                    continue;
                found = true;
                auto* edit = qobject_cast<QLineEdit*>(entry->widget);
                // A key naming a widget that is not a line edit stops the whole pass, including
                // any later "G: " lines.
                if (!edit) {
                    messages::error(this, tr("Unexpected error: non-correct widget is not QLineEdit, please "
                                             "contact the author."));
                    qDebug("widget: %s\n", qPrintable(key));
                    return;
                }
                markRed(edit, message);
            }
        }
        // Tested on the same line after the "E: " prefix has been removed, so one line can carry
        // both kinds.
        if (line.contains(QLatin1String("G: "))) {
            line.remove(QLatin1String("G: "));
            if (found)
                messages::error(
                    this, tr("Error creating EEPROM data, non-correct values are displayed in red colour.\n%1").arg(line));
            else
                messages::error(this, tr("Unexpected error: %1\nPlease contact the author.").arg(line));
        }
    }
}

void frmProject::markRed(QLineEdit* edit, const QString& message) {
    QPalette red = edit->palette();
    red.setColor(QPalette::Base, QColor(QStringLiteral("red")));
    edit->setPalette(red);
    edit->setToolTip(message);
    // Only this connection goes when the mark is cleared; the field's own ones stay.
    disconnect(errorMarks.value(edit));
    errorMarks.insert(edit, connect(edit, &QLineEdit::textChanged, this, &frmProject::SetNonErrorStateFromLE));
}

void frmProject::clearMark(QLineEdit* edit) {
    // Resets to a default palette and restores the field's tooltip from the table; take() also
    // drops the field from errorMarks.
    edit->setPalette(QPalette());
    edit->setToolTip(tableToolTip(edit));
    disconnect(errorMarks.take(edit));
}

void frmProject::SetNonErrorStateFromLE() {
    // Reached only through the textChanged connection made in markRed, so the first edit of a red
    // field clears its mark.
    if (auto* edit = qobject_cast<QLineEdit*>(sender()))
        clearMark(edit);
}

void frmProject::SetNonErrorStateFromCB() {
    // A change of gain or format on input a clears the marks on that input's two line edits. This
    // assumes the other arrays are at least as long as cmbGain.
    for (std::size_t a = 0; a < cmbGain.size(); ++a)
        if (sender() == cmbGain[a] || sender() == cmbAIFormat[a]) {
            clearMark(leAIKor[a]);
            clearMark(leAIUof[a]);
            return;
        }
    messages::error(this, tr("Unexpected error: widget is not cmbGain nor cmbAIFormat, please contact the author."));
}

// Copies the working image to the chosen file through QSaveFile, so the target is replaced only on
// a successful commit. An empty reason means success, and the working image is removed either way.
bool frmProject::keepSavedImage(const QString& target) {
    QString reason;
    QFile image(saveFile);
    if (image.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = image.readAll();
        QSaveFile out(target);
        if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit())
            reason.clear();
        else
            reason = out.errorString();
    } else {
        reason = image.errorString();
    }
    image.close();
    QFile::remove(saveFile);
    if (reason.isEmpty())
        return true;
    messages::error(this, tr("Cannot save the EEPROM image to '%1'; the file is unchanged. Choose another "
                             "file or folder.")
                              .arg(QDir::toNativeSeparators(target)),
                    reason);
    return false;
}

void frmProject::QimDecodeFinished() {
    ui->lblStatus->clear();
    // Unlike an encode, a crashed decode is also reported as a start error, and its first
    // diagnostic line is printed to standard output.
    if (codecProcess->failedToStart() || codecProcess->crashed()) {
        messages::error(this, tr("Internal error starting Ostrel, please reinstall Telvor."),
                        codecProcess->diagnosticLines().join(QLatin1Char('\n')));
        if (!codecProcess->diagnosticLines().isEmpty())
            std::printf("%s\n", qPrintable(codecProcess->diagnosticLines().first()));
        emit codecRunHandled(false);
        return;
    }
    if (!codecProcess->succeeded()) {
        QStringList reasons;
        // "F:" key lines are dropped, and each other line loses its prefix up to ": ". For
        // example, "E: bad checksum" becomes "bad checksum".
        for (const QString& line : codecProcess->diagnosticLines())
            if (!line.startsWith(QLatin1String("F:")))
                reasons << line.mid(line.indexOf(QLatin1String(": ")) + 2);
        messages::error(this,
                        tr("Ostrel cannot read the EEPROM image '%1'; the fields are unchanged. Choose an image "
                           "saved by Telvor or read from a module.")
                            .arg(QDir::toNativeSeparators(runImage)),
                        reasons.join(QLatin1Char('\n')));
        emit codecRunHandled(false);
        return;
    }
    // The fields change only here, after a successful decode.
    readConfigurationText(textFile);
    emit codecRunHandled(true);
}

// "Save as" and "Read".

void frmProject::SaveToFile() {
    if (refuseSecondRun())
        return;
    const std::optional<QString> chosen = messages::askSaveFileName(
        this, tr("Choose a file to save"), QDir::homePath(), tr("EEPROM files (*.qim)"));
    if (!chosen || chosen->isEmpty())
        return;
    QString name = *chosen;
    // Adds ".qim" unless the name already ends in exactly that: "a" gives "a.qim", "a.txt" gives
    // "a.txt.qim", and "a.QIM" gives "a.QIM.qim".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || name.mid(dot + 1) != QLatin1String("qim"))
        name += QLatin1String(".qim");
    writePending = false;
    // Set before the encode so that QimCodingFinished copies the working image to this name.
    saveTarget = name;
    QString work = saveFile;
    CreateQimFile(&work, &eepromVersion);
    if (runKind != RunKind::Encode)
        saveTarget.clear(); // the text could not be written: nothing to save
}

void frmProject::ReadFromFile() {
    if (refuseSecondRun())
        return;
    const std::optional<QString> chosen = messages::askOpenFileName(
        this, tr("Choose a file to open"), QDir::homePath(), tr("EEPROM files (*.qim)"));
    if (!chosen || chosen->isEmpty())
        return;
    // TestConnection is called once ReadAndTranslateQimFile returns, whether or not a decode was
    // started.
    ReadAndTranslateQimFile(*chosen);
    TestConnection();
}
