#pragma once

// File > New…: the EEPROM version of a new configuration, chosen in a combo box.

#include <QDialog>
#include <QStringList>

class QComboBox;

class VersionChoice : public QDialog {
    Q_OBJECT

public:
    VersionChoice(QWidget* parent, const QStringList& versions, const QString& current);
    QString version() const;

private:
    QComboBox* combo;
};
