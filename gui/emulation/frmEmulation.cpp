#include "frmEmulation.h"

#include "MyEvent.h"
#include "messages.h"
#include "workingFiles.h"
#include "runoServis.h"
#include "sessionRights.h"
#include "trendChart.h"
#include "ui_frmEmulation.h"
#include "windowPlacement.h"
#include "workingFolder.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTcpSocket>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

const QString frmEmulation::ImageFile = workingfiles::bufferFile;
const QString frmEmulation::TextFile = workingfiles::textFile;

namespace {

constexpr int RowHeight = 20;
constexpr int CaptionLetters = 15;
const QString PlacementName = QStringLiteral("emulation");

// A poll repeats most of what the last one showed; only changes reach the widgets, so that an
// open window costs little more than the exchange itself.
void setBackground(QLineEdit* box, Qt::GlobalColor colour) {
    if (box->palette().resolveMask() != 0 && box->palette().color(QPalette::Base) == QColor(colour))
        return;
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
}

// Back to the window's own palette.
void setDefaultPalette(QWidget* widget) {
    if (widget->palette().resolveMask() != 0)
        widget->setPalette(QPalette());
}

void setText(QLineEdit* box, const QString& text) {
    if (box->text() != text)
        box->setText(text);
}

// A caption from the module on a button: its "&" is a letter, not a shortcut mark.
QString buttonCaption(const QString& text) {
    return QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

// ostrel writes the decoded text with the platform's default permissions; it holds the module's
// passwords, so the file is made owner-only and empty before ostrel fills it. No text left from
// an earlier decode survives to be read after a failed one.
bool prepareTextFile(const QString& name) {
    QFile::remove(name);
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

frmEmulation::frmEmulation(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui_frmEmulation>()), timerIO(new QTimer(this)),
      trend(new TrendChart(this)) {
    ui->setupUi(this);
    buildRows();
    ui->scrollContentsLayout->insertWidget(1, trend);
    trend->setVisible(false);
    // Room for the longest health line from the start, so the window does not jump at the first poll.
    ui->lblLinkHealth->setMinimumHeight(4 * ui->lblLinkHealth->fontMetrics().lineSpacing());
    showLinkHealth();
    ui->grpDO->setEnabled(false); // until the module has said which outputs are on
    rightsLabel = new QLabel(this);
    rightsLabel->setObjectName(QStringLiteral("lblRights"));
    rightsLabel->setTextFormat(Qt::PlainText);
    ui->buttonsLayout->insertWidget(ui->buttonsLayout->indexOf(ui->btnRecord) + 1, rightsLabel);
    reconnectButton = new QPushButton(this);
    reconnectButton->setObjectName(QStringLiteral("btnReconnect"));
    reconnectButton->hide();
    ui->buttonsLayout->insertWidget(ui->buttonsLayout->indexOf(ui->btnRecord), reconnectButton);
    connect(reconnectButton, &QPushButton::clicked, this, &frmEmulation::reconnect);
    sinceStart.start();

    connect(ui->btnExit, &QPushButton::clicked, this, &frmEmulation::close);
    connect(ui->chkTrend, &QCheckBox::toggled, this, &frmEmulation::showTrend);
    connect(ui->btnRecord, &QPushButton::clicked, this, &frmEmulation::toggleRecord);
    connect(&codec, &OstrelRun::finished, this, &frmEmulation::QimDecodeFinished);
    reconnectButton->setText(tr("&Reconnect"));

    needLabels = true;
    outputsKnown = false;
    QString progress = tr("Communication in progress");
    Progress(&progress);
    timerIO->setSingleShot(true); // every poll starts the next one when it is done
    connect(timerIO, &QTimer::timeout, this, &frmEmulation::timerExpired);
    updateRecordButton();
    // Small enough for any screen; the groups scroll when the window is smaller than they are.
    setMinimumSize(480, 360);
}

void frmEmulation::showEvent(QShowEvent* event) {
    // Placed at its first showing: only then do the groups know their full size.
    if (!placed) {
        placed = true;
        windowplacement::restore(*this, PlacementName, wholeContentSize());
    }
    QDialog::showEvent(event);
}

frmEmulation::~frmEmulation() = default;

// The window's size with every group (and the trend, when shown) in full view.
QSize frmEmulation::wholeContentSize() const {
    const QMargins margins = ui->frmEmulationLayout->contentsMargins();
    const QSize content = ui->scrollContents->sizeHint();
    const QSize buttons = ui->buttonsLayout->sizeHint();
    return {std::max(content.width(), buttons.width()) + margins.left() + margins.right(),
            content.height() + ui->frmEmulationLayout->spacing() + buttons.height() + margins.top() +
                margins.bottom()};
}

// Shows or hides the trend; a window too small for it grows as far as its screen allows and
// stays on that screen, the rest scrolls.
void frmEmulation::showTrend(bool shown) {
    trend->setVisible(shown);
    if (!shown || !screen())
        return;
    ui->scrollContentsLayout->activate();
    const QRect area = screen()->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    const QSize whole = wholeContentSize();
    QSize wanted = size().expandedTo(whole).boundedTo(area.size() - frame);
    // Too tall for the screen: room for the vertical scroll bar, so that no horizontal one is needed.
    if (wanted.height() < whole.height())
        wanted.rwidth() = std::min(wanted.width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                                   area.width() - frame.width());
    if (wanted == size())
        return;
    resize(wanted);
    const QRect now = frameGeometry();
    move(std::clamp(now.left(), area.left(), std::max(area.left(), area.right() - now.width() + 1)),
         std::clamp(now.top(), area.top(), std::max(area.top(), area.bottom() - now.height() + 1)));
}

void frmEmulation::showLinkHealth() {
    ui->lblLinkHealth->setText(linkHealth.text());
    QPalette palette = ui->lblLinkHealth->palette();
    palette.setColor(QPalette::WindowText, linkHealth.failing() ? QColor(Qt::red) : QPalette().color(QPalette::WindowText));
    ui->lblLinkHealth->setPalette(palette);
}

void frmEmulation::pollAnswered(bool answered) {
    if (answered)
        linkHealth.succeeded(QDateTime::currentDateTime());
    else
        linkHealth.failed();
    showLinkHealth();
}

bool frmEmulation::connectionGone() const {
    return linkHealth.isLost() || (given.sock && given.sock->state() != QAbstractSocket::ConnectedState);
}

void frmEmulation::linkLost() {
    timerIO->stop();
    if (!linkHealth.isLost())
        linkHealth.lost(QDateTime::currentDateTime());
    showLinkHealth();
    showStatus(linkHealth.text());
    ui->grpDO->setEnabled(false); // a wish could not reach the module
    reconnectButton->setVisible(given.sock != nullptr);
    reconnectButton->setEnabled(true);
}

void frmEmulation::reconnect() {
    if (!given.sock || !given.link || closing)
        return;
    reconnectButton->setEnabled(false);
    showStatus(tr("Connecting to %1 again…").arg(peerHost));
    given.sock->abort();
    QEventLoop wait;
    QTimer limit;
    limit.setSingleShot(true);
    connect(given.sock, &QTcpSocket::connected, &wait, &QEventLoop::quit);
    connect(given.sock, &QTcpSocket::errorOccurred, &wait, &QEventLoop::quit);
    connect(this, &QDialog::finished, &wait, &QEventLoop::quit);
    connect(&limit, &QTimer::timeout, &wait, &QEventLoop::quit);
    given.sock->connectToHost(peerHost, peerPort);
    limit.start(given.link->timeoutMs);
    if (given.sock->state() != QAbstractSocket::ConnectedState)
        wait.exec();
    if (closing)
        return;
    QString failure;
    if (given.sock->state() != QAbstractSocket::ConnectedState)
        failure = limit.isActive() ? given.sock->errorString()
                                   : tr("no answer within %1 s").arg(given.link->timeoutMs / 1000);
    else if (given.link->login(given.password) != given.level)
        failure = tr("the module did not accept the login as before");
    if (!failure.isEmpty()) {
        given.sock->abort();
        reconnectButton->setEnabled(true);
        showStatus(linkHealth.text() + QLatin1Char('\n') +
                   tr("Reconnecting to %1 failed: %2. Check the module and press Reconnect again.")
                       .arg(peerHost, failure));
        return;
    }
    linkHealth.reconnected();
    reconnectButton->hide();
    outputsKnown = false; // the outputs are read again before any wish is sent
    showLinkHealth();
    showStatus(tr("Connected again."));
    restartPolling();
}

void frmEmulation::buildRows() {
    auto* diGrid = ui->grpDILayout;
    auto* aiGrid = ui->grpAILayout;
    for (int column = 0; column < 2; ++column) {
        rows.diHeaders[column] = new QLabel(ui->grpDI);
        rows.diHeaders[column]->setAlignment(Qt::AlignCenter);
        diGrid->addWidget(rows.diHeaders[column], 0, column + 1);
        rows.aiHeaders[column] = new QLabel(ui->grpAI);
        rows.aiHeaders[column]->setAlignment(Qt::AlignCenter);
        aiGrid->addWidget(rows.aiHeaders[column], 0, column + 1);
    }
    const auto readOnlyBox = [](QWidget* parent, const QString& name, int width) {
        auto* box = new QLineEdit(parent);
        box->setObjectName(name);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setMaximumHeight(RowHeight);
        box->setMinimumWidth(width);
        return box;
    };
    for (int i = 0; i < DigitalCount; ++i) {
        const QString number = QString::number(i);
        diGrid->addWidget(new QLabel(number, ui->grpDI), i + 1, 0);
        rows.diOff[i] = readOnlyBox(ui->grpDI, QStringLiteral("diOff") + number, 130);
        rows.diOn[i] = readOnlyBox(ui->grpDI, QStringLiteral("diOn") + number, 130);
        diGrid->addWidget(rows.diOff[i], i + 1, 1);
        diGrid->addWidget(rows.diOn[i], i + 1, 2);

        rows.doGroups[i] = new QButtonGroup(this);
        rows.doGroups[i]->setExclusive(true);
        for (int side = 0; side < 2; ++side) {
            QGroupBox* group = side == 0 ? ui->grpDO0 : ui->grpDO1;
            auto* button = new QRadioButton(group);
            button->setObjectName(QStringLiteral("doLog%1_%2").arg(side).arg(i));
            button->setAutoExclusive(false);
            button->setFixedHeight(RowHeight);
            // Room for a caption of the module's of a dozen letters from the start; a longer one is
            // cut (and shown whole in the tool tip) rather than widening the window under the pointer.
            button->setFixedWidth(button->fontMetrics().averageCharWidth() * CaptionLetters +
                                  button->sizeHint().width());
            rows.doGroups[i]->addButton(button);
            (side == 0 ? rows.doLog0 : rows.doLog1)[i] = button;
            auto* grid = side == 0 ? ui->grpDO0Layout : ui->grpDO1Layout;
            grid->addWidget(new QLabel(number, group), i + 1, 0);
            grid->addWidget(button, i + 1, 1);
            connect(button, &QRadioButton::clicked, this, &frmEmulation::DO1Changed);
        }
    }
    // The rows stay together at the top when a neighbouring group is taller.
    diGrid->setRowStretch(DigitalCount + 1, 1);
    ui->grpDO0Layout->setRowStretch(DigitalCount + 1, 1);
    ui->grpDO1Layout->setRowStretch(DigitalCount + 1, 1);
    for (int n = 0; n < AnalogCount; ++n) {
        const QString number = QString::number(n);
        aiGrid->addWidget(new QLabel(number, ui->grpAI), n + 1, 0);
        rows.aiVoltage[n] = readOnlyBox(ui->grpAI, QStringLiteral("aiVoltage") + number, 90);
        rows.aiValue[n] = readOnlyBox(ui->grpAI, QStringLiteral("aiValue") + number, 130);
        aiGrid->addWidget(rows.aiVoltage[n], n + 1, 1);
        aiGrid->addWidget(rows.aiValue[n], n + 1, 2);
    }
    retranslateRows();
}

void frmEmulation::retranslateRows() {
    rows.diHeaders[0]->setText(tr("Switched Off"));
    rows.diHeaders[1]->setText(tr("Switched On"));
    rows.aiHeaders[0]->setText(tr("Voltage"));
    rows.aiHeaders[1]->setText(tr("User's units"));
    for (int i = 0; i < DigitalCount; ++i) {
        const std::array<QString, 2>& texts = labels.outputTexts[i];
        rows.doLog0[i]->setText(texts[0].isEmpty() ? tr("Log 0") : buttonCaption(texts[0]));
        rows.doLog1[i]->setText(texts[1].isEmpty() ? tr("Log 1") : buttonCaption(texts[1]));
        rows.doLog0[i]->setToolTip(texts[0].isEmpty() ? QString() : Qt::convertFromPlainText(texts[0]));
        rows.doLog1[i]->setToolTip(texts[1].isEmpty() ? QString() : Qt::convertFromPlainText(texts[1]));
    }
}

void frmEmulation::setCommParam(int protocol, runoServis* runoServicePtr, QString stationName,
                                QTcpSocket* sock, QString p, int id) {
    given = {protocol, runoServicePtr, stationName, sock, p, id};
    if (protocol == ProtocolSerial) {
        pollInterval = serialPollMs;
    } else {
        pollInterval = tcpPollMs;
        if (sock) {
            socketWatch = connect(sock, &QTcpSocket::disconnected, this, &frmEmulation::socketDisconnected);
            peerHost = sock->peerName().isEmpty() ? sock->peerAddress().toString() : sock->peerName();
            peerPort = sock->peerPort();
        }
    }
    timerIO->start(pollInterval);
    setWindowTitle(tr("Emulation, ") + stationName);
    showRights();
}

// The rights of the login beside the buttons; the outputs say why a user login cannot set them.
void frmEmulation::showRights() {
    rightsLabel->setText(given.link ? sessionrights::text(given.level) : QString());
    ui->grpDO->setToolTip(given.link && !sessionrights::isAdministrator(given.level)
                              ? sessionrights::missing(tr("Setting the outputs"))
                              : QString());
}

void frmEmulation::timerExpired() {
    // A poll's link waits run the event loop; no second poll may start inside them.
    if (inTick || closing || openBoxes > 0 || !given.link || linkHealth.isLost())
        return;
    timerIO->stop();
    inTick = true;
    if (!needLabels) {
        refresh();
    } else {
        QFile image(ImageFile);
        const bool read = given.link->readEEPROM(image, given.password) >= 0;
        // The configuration is no poll: "last successful poll" waits for values on show.
        if (!closing && read) {
            linkHealth.answered();
            showLinkHealth();
        } else if (!closing) {
            pollAnswered(false);
        }
        if (read && !closing) {
            needLabels = false;
            ReadAndTranslateQimFile(ImageFile);
        }
    }
    inTick = false;
    restartPolling();
}

void frmEmulation::restartPolling() {
    if (!closing && openBoxes == 0 && !inTick && !linkHealth.isLost())
        timerIO->start(pollInterval);
}

void frmEmulation::stopPolling() {
    closing = true;
    timerIO->stop();
}

void frmEmulation::ReadAndTranslateQimFile(QString qim_file_name) {
    decodeNote.clear();
    if (!prepareTextFile(TextFile)) {
        decodeNote =
            tr("Cannot create the file %1 in the working folder, so the inputs and outputs are shown "
               "by number. Check that the folder is writable.")
                .arg(TextFile);
        showStatus(statusText);
        updateRecordButton();
        return;
    }
    codec.decode(qim_file_name, TextFile);
}

void frmEmulation::QimDecodeFinished() {
    qDebug() << "qim decode finished";
    if (!codec.exitedNormally()) {
        for (const QString& line : codec.diagnosticLines())
            qWarning().noquote() << line;
        updateRecordButton();
        showErrorBox(tr("Internal error starting Ostrel, please reinstall Telvor."),
                     codec.diagnosticLines().join(QLatin1Char('\n')));
        return;
    }
    if (!codec.succeeded()) {
        // The image is not a configuration ostrel knows; whatever the text file holds is not it.
        const QStringList lines = ostreldiagnostics::texts(codec.diagnostics());
        decodeNote =
            tr("The module's configuration could not be decoded, so the inputs and outputs are shown "
               "by number (%1).")
                .arg(lines.isEmpty() ? tr("no reason given") : lines.first());
    } else {
        qDebug() << "translating qim file";
        ModuleLabels read;
        if (readModuleLabels(TextFile, read)) {
            labels = read;
            applyLabels();
        } else {
            decodeNote =
                tr("The decoded configuration %1 cannot be read, so the inputs and outputs are shown by "
                   "number.")
                    .arg(TextFile);
        }
    }
    showStatus(statusText);
    needLabels = false;
    updateRecordButton();
    restartPolling();
}

void frmEmulation::applyLabels() {
    for (int i = 0; i < DigitalCount; ++i) {
        rows.diOff[i]->setText(labels.inputTexts[i][0]);
        rows.diOn[i]->setText(labels.inputTexts[i][1]);
        rows.diOff[i]->setCursorPosition(0);
        rows.diOn[i]->setCursorPosition(0);
    }
    for (int n = 0; n < AnalogCount; ++n)
        // A tool tip renders markup; the module's caption is shown as its characters.
        rows.aiValue[n]->setToolTip(
            labels.analog[n].text.isEmpty() ? QString() : Qt::convertFromPlainText(labels.analog[n].text));
    retranslateRows();
    trend->setInputs(labels.analog);
}

void frmEmulation::refresh() {
    showStatus(tr("Communication in progress"));
    IoSample sample;
    quint8 status = 0;
    const bool answered = given.link->readIOState(sample.inputs, sample.outputs, sample.raw[0], sample.raw[1],
                                                  sample.raw[2], sample.raw[3], status) != -1;
    if (closing)
        return;
    pollAnswered(answered);
    if (!answered)
        return;
    sample.time = QDateTime::currentDateTimeUtc();

    for (int n = 0; n < AnalogCount; ++n) {
        const AnalogInput& input = labels.analog[n];
        const double volts = input.voltage(sample.raw[n]);
        setText(rows.aiVoltage[n], QString::number(volts, 'f', 4) + QStringLiteral(" V"));
        const float value = input.value(volts);
        sample.values[n] = value;
        if (input.outOfRange(value))
            setBackground(rows.aiValue[n], Qt::red);
        else
            setDefaultPalette(rows.aiValue[n]);
        setText(rows.aiValue[n], QString::number(value, 'f', input.decimals) + QLatin1Char(' ') + input.unit);
    }
    for (int i = 0; i < DigitalCount; ++i) {
        const bool on = sample.inputs >> i & 1;
        setBackground(on ? rows.diOn[i] : rows.diOff[i], Qt::green);
        setDefaultPalette(on ? rows.diOff[i] : rows.diOn[i]);
    }

    if (!outputsKnown) {
        outputsKnown = true;
        setDORadioButtons(char(sample.outputs));
        desiredOutputs = sample.outputs;
        ui->grpDO->setEnabled(true);
    } else if (sample.outputs == desiredOutputs) {
        for (int i = 0; i < DigitalCount; ++i) {
            setDefaultPalette(rows.doLog0[i]);
            setDefaultPalette(rows.doLog1[i]);
        }
    } else {
        // Repeated on every poll until the module reports the wanted state.
        given.link->writeOutputs(0, desiredOutputs);
    }

    trend->addSample(sinceStart.elapsed(), sample.values);
    if (record.isRecording()) {
        QString error;
        const QString file = record.fileName();
        if (!record.append(sample, error)) {
            updateRecordButton();
            showErrorBox(tr("Recording to %1 stopped: the file cannot be written (%2). Free some space or "
                            "record to another file.")
                             .arg(file, error));
        }
    }
}

void frmEmulation::setDORadioButtons(char bits) {
    for (int i = 0; i < DigitalCount; ++i) {
        const bool on = (quint8(bits) >> i) & 1;
        (on ? rows.doLog1 : rows.doLog0)[i]->setChecked(true);
    }
}

void frmEmulation::DO1Changed() {
    outputChanged(true);
}

void frmEmulation::DO0Changed() {
    outputChanged(false);
}

void frmEmulation::outputChanged(bool fromLogOne) {
    if (given.level != 0) {
        messages::warning(this, tr("You have no sufficent rights to set outputs."));
        // The click moved the buttons; they show again what the outputs will stay.
        setDORadioButtons(char(desiredOutputs));
        return;
    }
    if (auto* clicked = qobject_cast<QRadioButton*>(sender())) {
        // Red until the module reports the wanted state.
        QPalette palette = clicked->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        palette.setColor(QPalette::ButtonText, Qt::red);
        palette.setColor(QPalette::Text, Qt::red);
        clicked->setPalette(palette);
    }
    for (int i = 0; i < DigitalCount; ++i) {
        if (fromLogOne && rows.doLog1[i]->isChecked())
            desiredOutputs |= quint8(1 << i);
        else if (fromLogOne)
            desiredOutputs &= quint8(~(1 << i));
        else if (rows.doLog0[i]->isChecked())
            desiredOutputs &= quint8(~(1 << i));
    }
}

void frmEmulation::Progress(QString* text) {
    showStatus(text ? *text : QString());
}

void frmEmulation::showStatus(const QString& text) {
    statusText = text;
    const QString shown = decodeNote.isEmpty() ? text : text + QLatin1Char('\n') + decodeNote;
    if (shown != shownStatus) {
        shownStatus = shown;
        ui->teCommunication->setPlainText(shown);
    }
}

void frmEmulation::errorBox(QString* text) {
    // A lost connection is said once, in the window, with the values kept; no box per poll.
    if (connectionGone()) {
        qDebug() << "link error after the connection was lost:" << (text ? *text : QString());
        linkLost();
        return;
    }
    showErrorBox(text ? *text : QString());
}

void frmEmulation::showErrorBox(const QString& text, const QString& detail) {
    // Polling pauses while the box is open, so that a fault that repeats on every poll does not
    // stack up boxes.
    ++openBoxes;
    timerIO->stop();
    messages::error(this, text, detail);
    --openBoxes;
    restartPolling();
}

void frmEmulation::directReadTimedOut() {
    qDebug() << "timedout";
    showStatus(tr("Timeout error."));
    restartPolling();
}

void frmEmulation::socketDisconnected() {
    if (closing)
        return;
    linkLost();
}

void frmEmulation::toggleRecord() {
    if (record.isRecording()) {
        record.stop();
        updateRecordButton();
        return;
    }
    std::optional<QString> name = messages::askSaveFileName(
        this, tr("Record the inputs and outputs"), workingFolder::current(), tr("CSV files (*.csv)"));
    if (!name || name->isEmpty())
        return;
    if (QFileInfo(*name).suffix().isEmpty() && !QFileInfo::exists(*name))
        *name += QStringLiteral(".csv");
    QString error;
    if (!record.start(*name, labels, error))
        showErrorBox(
            tr("Cannot record to %1: %2. Choose a file in a folder you may write to.").arg(*name, error));
    updateRecordButton();
}

void frmEmulation::updateRecordButton() {
    ui->btnRecord->setText(record.isRecording() ? tr("Stop &recording") : tr("&Record…"));
    // The header names the columns with the module's captions, so recording waits for them.
    ui->btnRecord->setEnabled(record.isRecording() || labelsSettled());
}

bool frmEmulation::event(QEvent* event) {
    switch (int(event->type())) {
    case EventTimeout:
        directReadTimedOut();
        return true;
    case EventProgress:
        Progress(static_cast<QString*>(static_cast<MyEvent*>(event)->data));
        return true;
    case EventError:
        errorBox(static_cast<QString*>(static_cast<MyEvent*>(event)->data));
        return true;
    default:
        return QDialog::event(event);
    }
}

void frmEmulation::closeEvent(QCloseEvent* event) {
    closeDialog(event);
    QDialog::closeEvent(event);
}

void frmEmulation::closeDialog(QEvent* event) {
    qDebug() << "close event";
    stopPolling();
    qDebug() << "timerIO stopped...";
    windowplacement::save(*this, PlacementName);
    disconnect(socketWatch);
    if (given.link)
        given.link->stopLink();
    record.stop();
    removeWorkingFiles();
    event->accept();
}

// The image and its text hold the module's passwords: they go with the window that made them.
void frmEmulation::removeWorkingFiles() {
    QFile::remove(ImageFile);
    QFile::remove(TextFile);
}

void frmEmulation::reject() {
    stopPolling();
    windowplacement::save(*this, PlacementName);
    if (given.link)
        given.link->stopLink();
    record.stop();
    removeWorkingFiles();
    QDialog::reject();
}

void frmEmulation::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        languageChange();
    QDialog::changeEvent(event);
}

void frmEmulation::languageChange() {
    ui->retranslateUi(this);
    reconnectButton->setText(tr("&Reconnect"));
    retranslateRows();
    showLinkHealth();
    if (given.link)
        setWindowTitle(tr("Emulation, ") + given.stationName);
    showRights();
    updateRecordButton();
}
