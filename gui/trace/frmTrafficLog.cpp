/*
 * Shows traffic frames as text lines. It keeps the newest KeptFrames entries in a deque, each with
 * its formatted line. Frames come in through addFrame, either directly from a LinkTraffic
 * explainer or queued from the modem thread's sink. Each line that passes the filters joins
 * `waiting`, and a single-shot timer appends the whole batch 250 ms after the first line. Changing
 * a filter or unpausing rebuilds the view from all entries through refilter, and saving writes
 * every kept entry whatever the filters.
 */
#include "frmTrafficLog.h"

#include "linkTraffic.h"
#include "messages.h"
#include "privateFile.h"
#include "windowPlacement.h"
#include "workingFolder.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int ShowDelayMs = 250;
constexpr std::size_t KeptFrames = 200000; // about 30 MB of lines; older frames are dropped
// The kinds a frame can have, as the explainers of the link and the modem line name them.
const char* const Kinds[] = {"login",   "version", "eeprom", "io",  "calibration",
                             "command", "reply",   "sms",    "pin", "data"};

QToolButton* toolButton(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setObjectName(QLatin1String(name));
    return button;
}

const QString PlacementName = QStringLiteral("trafficLog");

} // namespace

frmTrafficLog::frmTrafficLog(QWidget* parent) : QWidget(parent, Qt::Window), home(parent) {
    setObjectName(QStringLiteral("frmTrafficLog"));
    setWindowTitle(tr("Traffic log"));
    pause = toolButton(tr("Pause"), "btnPause", this);
    pause->setCheckable(true);
    QToolButton* clear = toolButton(tr("Clear"), "btnClear", this);
    QToolButton* save = toolButton(tr("Save..."), "btnSave", this);
    direction = new QComboBox(this);
    direction->setObjectName(QStringLiteral("cmbDirection"));
    direction->addItem(tr("Both directions"));
    direction->addItem(tr("Sent"));
    direction->addItem(tr("Received"));
    kind = new QComboBox(this);
    kind->setObjectName(QStringLiteral("cmbKind"));
    kind->addItem(tr("All kinds"), QString());
    for (const char* name : Kinds)
        kind->addItem(QString::fromLatin1(name), QString::fromLatin1(name));
    search = new QLineEdit(this);
    search->setObjectName(QStringLiteral("leSearch"));
    search->setPlaceholderText(tr("Search"));
    search->setClearButtonEnabled(true);
    view = new QPlainTextEdit(this);
    view->setObjectName(QStringLiteral("teLog"));
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setFont(QFont(QStringLiteral("monospace")));

    auto* bar = new QHBoxLayout;
    for (QWidget* widget : std::initializer_list<QWidget*>{pause, clear, direction, kind, search, save})
        bar->addWidget(widget);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(view);
    // Restored before the window is first shown, as restore requires; 900 by 400 is used when
    // nothing is stored.
    windowplacement::restore(*this, PlacementName, QSize(900, 400));
    showTimer = new QTimer(this);
    showTimer->setSingleShot(true);
    showTimer->setInterval(ShowDelayMs);
    connect(showTimer, &QTimer::timeout, this, &frmTrafficLog::showWaitingLines);

    connect(pause, &QToolButton::toggled, this, [this](bool paused) {
        // Unpausing rebuilds the view from every entry, which brings in the frames stored while
        // paused.
        if (!paused)
            refilter();
    });
    connect(clear, &QToolButton::clicked, this, [this] {
        // Lines still waiting for the timer are dropped too, or they would be appended into the
        // cleared view.
        entries.clear();
        waiting.clear();
        view->clear();
    });
    connect(save, &QToolButton::clicked, this, &frmTrafficLog::saveAs);
    connect(direction, &QComboBox::currentIndexChanged, this, &frmTrafficLog::refilter);
    connect(kind, &QComboBox::currentIndexChanged, this, &frmTrafficLog::refilter);
    connect(search, &QLineEdit::textChanged, this, &frmTrafficLog::refilter);
}

frmTrafficLog::~frmTrafficLog() {
    // Covers a window destroyed while shown; a window that was closed has already been saved in
    // hideEvent.
    if (isVisible())
        windowplacement::save(*this, PlacementName);
}

void frmTrafficLog::hideEvent(QHideEvent* event) {
    // Closed, not minimised: where it was is where it opens next time.
    if (!event->spontaneous())
        windowplacement::save(*this, PlacementName);
    QWidget::hideEvent(event);
}

std::unique_ptr<LinkTraffic> frmTrafficLog::followLink(bool tcp, QWidget* owner) {
    // A closed log returns null, so no explainer is made and no frame is formatted.
    if (!isVisible())
        return nullptr;
    if (owner)
        stayAbove(owner);
    // The sink calls addFrame directly, with no queueing, so the explainer must be fed on this
    // window's thread.
    return std::make_unique<LinkTraffic>(tcp, [this](const traffic::Frame& frame) { addFrame(frame); });
}

std::function<void(const traffic::Frame&)> frmTrafficLog::followModemLine(QWidget* owner) {
    if (!isVisible())
        return {};
    if (owner)
        stayAbove(owner);
    // Posted to this window's thread; a frame still queued when the window goes is dropped.
    return [this](const traffic::Frame& frame) {
        // The frame is copied into the queued call, so the caller's frame may go away as soon as
        // the sink returns.
        QMetaObject::invokeMethod(
            this, [this, frame] { addFrame(frame); }, Qt::QueuedConnection);
    };
}

// A modal tool window blocks every window but its own children: while it runs, the log is one.
void frmTrafficLog::stayAbove(QWidget* owner) {
    // setParent hides the window and may move it, so the geometry is taken first, then put back,
    // and the window is shown again.
    const QRect place = geometry();
    setParent(owner, Qt::Window);
    setGeometry(place);
    show();
    // Only a QDialog owner hands the log back to `home` when it finishes; with any other owner the
    // log stays its child.
    if (auto* dialog = qobject_cast<QDialog*>(owner))
        connect(dialog, &QDialog::finished, this, [this, place = geometry()] {
            setParent(home, Qt::Window);
            setGeometry(place);
            show();
        });
}

void frmTrafficLog::addFrame(const traffic::Frame& frame) {
    // formatLine gets the time of the frame before, which is empty for the first frame, and
    // `previous` then moves on to this frame.
    entries.push_back({frame, QString::fromStdString(traffic::formatLine(frame, previous))});
    previous = frame.time;
    // At most KeptFrames entries are kept, and frame 200001 pushes out the oldest. The view is not
    // trimmed, so dropped lines stay on screen until the next refilter or clear.
    if (entries.size() > KeptFrames)
        entries.pop_front();
    // A paused log still stores the frame; only the live append is skipped.
    if (pause->isChecked() || !passes(entries.back()))
        return;
    waiting << entries.back().line;
    // The timer is started only when it is idle, so a burst of frames gets one append 250 ms after
    // its first frame, and later frames do not push that back.
    if (!showTimer->isActive())
        showTimer->start();
}

void frmTrafficLog::showWaitingLines() {
    // Stopped here as well because shownLines calls this directly; a timeout still pending would
    // otherwise fire with nothing waiting.
    showTimer->stop();
    if (!waiting.isEmpty())
        view->appendPlainText(waiting.join(QLatin1Char('\n')));
    waiting.clear();
}

bool frmTrafficLog::passes(const Entry& entry) const {
    // Index 1 of the direction box is "Sent" (outgoing frames) and index 2 is "Received"; index 0
    // lets both through.
    if (direction->currentIndex() == 1 && entry.frame.direction != traffic::Direction::Out)
        return false;
    if (direction->currentIndex() == 2 && entry.frame.direction != traffic::Direction::In)
        return false;
    const QString wanted = kind->currentData().toString();
    // The "All kinds" item carries empty data, which matches every kind.
    if (!wanted.isEmpty() && QString::fromStdString(entry.frame.kind) != wanted)
        return false;
    // An empty search text is contained in every line, so it filters nothing out.
    return entry.line.contains(search->text(), Qt::CaseInsensitive);
}

void frmTrafficLog::refilter() {
    // Waiting lines are dropped because the rebuilt text already holds every passing entry;
    // appending them later would show them twice.
    waiting.clear();
    showTimer->stop();
    QStringList lines;
    for (const Entry& entry : entries)
        if (passes(entry))
            lines << entry.line;
    view->setPlainText(lines.join(QLatin1Char('\n')));
    // Moves the cursor to the end, so the newest lines are in view after the rebuild.
    view->moveCursor(QTextCursor::End);
}

QStringList frmTrafficLog::shownLines() {
    // Waiting lines are flushed first, so the result includes frames the timer had not yet
    // appended; empty lines are dropped by the split.
    showWaitingLines();
    return view->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The log holds the module's traffic: written owner-only.
bool frmTrafficLog::saveTo(const QString& path, QString& error) const {
    // An empty log takes the current time as its start, so the header always has a time.
    const auto started = entries.empty() ? traffic::Clock::now() : entries.front().frame.time;
    QByteArray bytes = QByteArray::fromStdString(traffic::headerLine("module link, Telvor", started)) + '\n';
    for (const Entry& entry : entries)
        bytes += (entry.line + QLatin1Char('\n')).toUtf8();
    return privatefile::write(path, bytes, error);
}

void frmTrafficLog::saveAs() {
    const std::optional<QString> path =
        messages::askSaveFileName(this, tr("Save the traffic log"), workingFolder::current(),
                                  tr("Traffic logs (*.trace);;All files (*)"));
    // A cancelled dialog gives no path, and nothing is written.
    if (!path)
        return;
    // On failure the message names the path and passes on the reason that privatefile::write gave.
    if (QString error; !saveTo(*path, error))
        messages::error(
            this, tr("The traffic log could not be saved to %1. Choose another folder.").arg(*path), error);
}
