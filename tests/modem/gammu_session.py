#!/usr/bin/python3
"""One long Gammu session against runo-modem --standard-replies --pty, as an SMS program keeps one
open: identify, signal quality, a two-part (concatenated) message and a UCS2 one sent, the SIM
listed, one message read and one deleted, all on one connection.

Usage: gammu_session.py RUNO-MODEM. Exit status 0 passed, 1 failed (what differed on standard
error), 77 skipped (python3-gammu is missing)."""

import json
import queue
import subprocess
import sys
import threading

try:
    import gammu
except ImportError:
    print("python3-gammu is not installed; skipped", file=sys.stderr)
    sys.exit(77)

TIMEOUT = 60  # seconds for any one answer: generous, never a measure of speed
RECIPIENT = "+420777888999"
SIM = [("+420111222333", "Hello {world} € [1]"), ("+420444555", "Příliš žluťoučký kůň")]
LONG_TEXT = "".join(f"part of a long message {i:03d}; " for i in range(8))  # 7-bit, over 160
UCS2_TEXT = "Žluťoučký kůň úpěl ďábelské ódy"

failures = []


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: got {got!r}, expected {expected!r}")


class Modem:
    """runo-modem as a child process; its notices (JSON lines on standard output) in a queue."""

    def __init__(self, program):
        args = [program, "--standard-replies", "--pty"]
        for phone, text in SIM:
            args += ["--sim", f"{phone}={text}"]
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True, encoding="utf-8")
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        first = self.lines.get(timeout=TIMEOUT)
        if not first.startswith("modem on "):
            raise RuntimeError(f"runo-modem said {first!r} instead of the device")
        self.device = first[len("modem on "):]

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.rstrip("\n"))

    def received_texts(self, count):
        """The texts of the next `count` messages the modem received, in order."""
        texts = []
        while len(texts) < count:
            notice = json.loads(self.lines.get(timeout=TIMEOUT))
            if notice.get("event") == "sms":
                check("recipient", notice["phone"], RECIPIENT)
                texts.append(notice["text"])
        return texts

    def stop(self):
        self.process.terminate()
        status = self.process.wait(timeout=TIMEOUT)
        check("runo-modem exit status", status, 0)
        check("runo-modem errors", self.process.stderr.read(), "")


def send(machine, text, unicode):
    parts = gammu.EncodeSMS({"Class": -1, "Unicode": unicode,
                             "Entries": [{"ID": "ConcatenatedTextLong", "Buffer": text}]})
    for part in parts:
        part["SMSC"] = {"Location": 1}
        part["Number"] = RECIPIENT
        machine.SendSMS(part)
    return len(parts)


def text_of(entry):
    # Gammu keeps a 7-bit text's septet count as its length, so each escape pair (a character of
    # the extension table) leaves one character more after the text's end, behind a NUL.
    return entry["Text"].split("\0")[0]


def sim_messages(machine):
    """(location, number, text) of each message on the SIM, as Gammu lists them."""
    listed = []
    entry = None
    while True:
        try:
            if entry is None:
                entry = machine.GetNextSMS(Folder=0, Start=True)[0]
            else:
                entry = machine.GetNextSMS(Folder=0, Location=entry["Location"])[0]
        except gammu.ERR_EMPTY:
            return listed
        listed.append((entry["Location"], entry["Number"], text_of(entry)))


def main():
    modem = Modem(sys.argv[1])
    machine = gammu.StateMachine()
    machine.SetConfig(0, {"Device": modem.device, "Connection": "at"})
    machine.Init()
    try:
        check("manufacturer", machine.GetManufacturer(), "Runo")
        check("model's maker", "runo-modem" in " ".join(machine.GetModel()), True)
        check("IMEI", machine.GetIMEI(), "356938035643809")
        signal = machine.GetSignalQuality()
        check("signal strength in dBm", signal["SignalStrength"], -63)
        check("signal percent", signal["SignalPercent"] > 0, True)

        check("parts of the long message", send(machine, LONG_TEXT, False), 2)
        check("the long message as received", "".join(modem.received_texts(2)), LONG_TEXT)
        check("parts of the UCS2 message", send(machine, UCS2_TEXT, True), 1)
        check("the UCS2 message as received", modem.received_texts(1), [UCS2_TEXT])

        check("SIM before deleting", sim_messages(machine),
              [(1, SIM[0][0], SIM[0][1]), (2, SIM[1][0], SIM[1][1])])
        read = machine.GetSMS(Folder=0, Location=2)[0]
        check("message 2 read", (read["Number"], text_of(read)), SIM[1])
        machine.DeleteSMS(Folder=0, Location=1)
        check("SIM after deleting", sim_messages(machine), [(2, SIM[1][0], SIM[1][1])])
        check("SIM counts", machine.GetSMSStatus()["SIMUsed"], 1)
    finally:
        machine.Terminate()
        modem.stop()
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
