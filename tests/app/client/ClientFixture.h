#pragma once
// The configurator started with every window, the main window talking Modbus TCP to a
// loopback address, and the polling client made from it.
#include <memory>
#include <string>

#include "app/client/ZUVClient.h"
#include "app/client/ZUVClientPollSettings.h"
#include "tests/app/ConfiguratorFixture.h"
#include "tests/support/Later.h"

inline std::string ClientSettingsText(const std::string& Lines = "") {
    return "[Settings]\r\nConnMode=1\r\nDevIP=127.000.000.001\r\nDevPort=15021\r\n" + Lines;
}

struct StartedClient {
    explicit StartedClient(const std::string& Settings = ClientSettingsText()) : ini(Settings) {}

    SettingsFile ini;
    StartedConfigurator c;
    TTestMain_Form* main = c.main;
    TZUVClient_Form* client = ZUVClient_Form;
    HeadlessApp& app = c.app;

    // A copy of the client's current block, to change and apply.
    std::unique_ptr<TZUVClientSettings> Block() const {
        return std::make_unique<TZUVClientSettings>(client->ZUVClientSettings);
    }
    // A block with no device polled and every record cleared.
    std::unique_ptr<TZUVClientSettings> EmptyBlock() const {
        auto b = Block();
        b->Devices.fill(TZUVDeviceSettings{});
        return b;
    }
    std::vector<Integer> PolledAddresses() const {
        std::vector<Integer> addresses;
        for (const TClientPollSlot* slot : client->PollList) addresses.push_back(slot->Address);
        return addresses;
    }

    // The poll settings dialog, when it comes up modally, is cancelled at once; Shown
    // (when given) tells whether it came up.
    void CancelPollSettingsWhenShown(bool* Shown = nullptr) const {
        TZUVClient_PollSettings_Form* dialog = ZUVClient_PollSettings_Form;
        Later(dialog, 20, [dialog, Shown] {
            if (Shown != nullptr) *Shown = dialog->Visible();
            if (dialog->Visible()) dialog->Cancel_ZEVButtonClick(dialog);
        });
    }
};
