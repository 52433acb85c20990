#pragma once
// View > Traffic log: every frame on the module link of the editor and the live I/O window and on
// the modem line of the simulation window, in the traffic log's format (trafficTrace.h), with
// pause, clear, filters by direction and kind, a search and "Save..." of the whole log (a file a
// scripted peer can replay). Lines opened while the window is shown are followed; while it is
// closed no line is told anything.

#include "trafficTrace.h"

#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class LinkTraffic;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTimer;
class QToolButton;

class frmTrafficLog : public QWidget {
    Q_OBJECT

public:
    explicit frmTrafficLog(QWidget* parent = nullptr);
    ~frmTrafficLog() override;

    // An explainer that tells this window the frames of a new link; keep it beside the link and
    // hand it to the link's `traffic`. `owner` is the tool window of the link: the log stays usable
    // above it while it runs modal.
    std::unique_ptr<LinkTraffic> followLink(bool tcp, QWidget* owner);
    // The same for the simulation's modem line: a sink any thread may call; empty while closed.
    std::function<void(const traffic::Frame&)> followModemLine(QWidget* owner);
    void addFrame(const traffic::Frame& frame);

    QStringList shownLines(); // what the view shows, after the filters (frames waiting included)
    // Writes every frame kept, filters aside; false with `error` set.
    bool saveTo(const QString& path, QString& error) const;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    struct Entry {
        traffic::Frame frame;
        QString line;
    };

    void saveAs();
    void refilter();
    bool passes(const Entry& entry) const;
    void stayAbove(QWidget* owner);
    void showWaitingLines();

    std::deque<Entry> entries;
    std::optional<traffic::Clock::time_point> previous;
    QWidget* home; // the parent the window goes back to when a tool window closes
    QPlainTextEdit* view;
    QToolButton* pause;
    QComboBox* direction;
    QComboBox* kind;
    QLineEdit* search;
    // Lines shown together a moment later: one append per burst, not one per frame.
    QStringList waiting;
    QTimer* showTimer;
};
