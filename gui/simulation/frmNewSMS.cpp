#include "frmNewSMS.h"

#include "frmSimulation.h"
#include "ui_frmNewSMS.h"

frmNewSMS::frmNewSMS(frmSimulation* owner) : QDialog(owner), ui(std::make_unique<Ui_frmNewSMS>()), window(owner) {
    ui->setupUi(this);
    connect(ui->buttonOk, &QPushButton::clicked, this, &frmNewSMS::addNewSMS);
    connect(ui->buttonCancel, &QPushButton::clicked, this, &frmNewSMS::reject);
    connect(ui->buttonCross, &QPushButton::clicked, this, &frmNewSMS::AddCross);
    ui->leText->setFocus();
}

frmNewSMS::~frmNewSMS() = default;

void frmNewSMS::addNewSMS() {
    const bool added = !ui->lePhone->text().isEmpty();
    if (added)
        window->addMessageToList(ui->leText->text(), ui->lePhone->text());
    done(added ? Accepted : Rejected);
}

void frmNewSMS::AddCross() {
    ui->leText->setText(ui->leText->text() + QLatin1Char('#'));
    ui->leText->setFocus();
}

void frmNewSMS::languageChange() {
    ui->retranslateUi(this);
}

void frmNewSMS::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        languageChange();
    QDialog::changeEvent(event);
}
