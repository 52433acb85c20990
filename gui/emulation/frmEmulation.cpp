#include "frmEmulation.h"

#include "runoServis.h"
#include "ui_frmEmulation.h"

frmEmulation::frmEmulation(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui_frmEmulation>()) {
    ui->setupUi(this);
    connect(ui->btnExit, &QPushButton::clicked, this, &frmEmulation::close);
    // A read still waiting on the link must end when the window goes.
    connect(this, &QDialog::finished, this, [this] {
        if (given.link)
            given.link->stopLink();
    });
}

frmEmulation::~frmEmulation() = default;

void frmEmulation::setCommParam(int protocol, runoServis* runoServicePtr, QString stationName,
                                QTcpSocket* sock, QString p, int id) {
    given = {protocol, runoServicePtr, stationName, sock, p, id};
    setWindowTitle(tr("Emulation, ") + stationName);
    ui->lblStation->setText(stationName);
}
