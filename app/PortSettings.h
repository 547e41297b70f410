#pragma once
// The connection settings window: the first window the user sees. It edits the main
// window's connection settings, keeps the history of network addresses connected to,
// and hands over to the main window once a connection is made or declined.
#include <array>
#include <vector>

#include "platform/ui/Forms.h"

// One row of the address history: instrument name, slave address, IP address or host
// name, TCP port and framing ("1" Modbus TCP, "0" RTU frames over TCP).
using TAddressHistoryRow = std::array<String, 5>;
constexpr int MaxAddressHistoryRows = 50;

class TPortSettings_Form : public TForm {
public:
    explicit TPortSettings_Form(TComponent* AOwner);
    ~TPortSettings_Form() override;

    std::vector<TAddressHistoryRow> AddrHistory;
    // Reads the address history from the main window's open settings file and closes it.
    void ReadAddressHistory();

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
};

extern TPortSettings_Form* PortSettings_Form;
