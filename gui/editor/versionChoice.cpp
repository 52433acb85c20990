/*
 * A dialog with one combo box of the given versions and OK and Cancel buttons; version() reads the
 * combo's text after the dialog closes.
 */
#include "editor/versionChoice.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>

VersionChoice::VersionChoice(QWidget* parent, const QStringList& versions, const QString& current)
    : QDialog(parent), combo(new QComboBox(this)) {
    setWindowTitle(tr("New configuration"));
    combo->setObjectName(QStringLiteral("newVersion"));
    combo->addItems(versions);
    // A current version not in the list makes indexOf give -1, so the first version is chosen.
    combo->setCurrentIndex(std::max(0, int(versions.indexOf(current))));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QFormLayout(this);
    layout->addRow(tr("EEPROM version"), combo);
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString VersionChoice::version() const {
    return combo->currentText();
}
