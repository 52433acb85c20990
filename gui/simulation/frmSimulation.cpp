#include "frmSimulation.h"

#include "ui_frmSimulation.h"

#include <QSerialPort>

frmSimulation::frmSimulation(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui_frmSimulation>()) {
    ui->setupUi(this);
    connect(ui->btnExit, &QPushButton::clicked, this, &frmSimulation::close);
}

frmSimulation::~frmSimulation() = default;

void frmSimulation::setCommParam(QIODevice* device) {
    line = device;
    if (auto* port = qobject_cast<QSerialPort*>(device))
        ui->lblStation->setText(port->portName());
}
