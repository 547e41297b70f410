#pragma once
// The calibration window: one page for the device itself, one for the sensors of the
// universal analog input and one for the humidity and temperature transmitters. The
// main window opens it modally on one page; the model decides which pages exist. Every
// coefficient is a row of the main window's catalogue: the window sets the row's value
// and cell and queues its reads and writes one at a time, waiting for each.
#include <array>

#include "platform/ui/Forms.h"

class TButton;
class TComboBox;
class TLabel;
class TPageControl;
class TTabSheet;
class TVivIdovEdit;
class TZEVEdit;
class TZEVGroupBox;
class TZEVListBox;

// Accesses the instrument keeps in its log of the coefficient access.
constexpr Integer AccessLogSize = 20;

class TAdjustment_Form : public TForm {
public:
    explicit TAdjustment_Form(TComponent* AOwner);
    ~TAdjustment_Form() override;

    // ---- components ----
    TPageControl* Adjustment_PageControl = nullptr;
    TTabSheet* DevAdj_TabSheet = nullptr;
    TTabSheet* SensAdj_TabSheet = nullptr;
    TTabSheet* ZUVAdj_TabSheet = nullptr;
    // The device page.
    TVivIdovEdit* Analog1_VivIdovEdit = nullptr;  // the true temperature of the device
    TVivIdovEdit* ADCx8_VivIdovEdit = nullptr;
    TVivIdovEdit* ADCx1_VivIdovEdit = nullptr;
    TVivIdovEdit* RES_VivIdovEdit = nullptr;
    TButton* WriteAnalog1Shift_Button = nullptr;
    TButton* WriteRefResP1_Button = nullptr;
    TButton* WriteRefResP2_Button = nullptr;
    TButton* WriteADCx8P1_Button = nullptr;
    TButton* WriteADCx8P2_Button = nullptr;
    TButton* WriteADCx1P1_Button = nullptr;
    TButton* WriteADCx1P2_Button = nullptr;
    TButton* WriteADCx1P3_Button = nullptr;
    // The sensors page.
    TComboBox* SensorType_ComboBox = nullptr;
    TVivIdovEdit* Signal1_VivIdovEdit = nullptr;  // the sensor's minimum signal
    TVivIdovEdit* Signal2_VivIdovEdit = nullptr;  // the sensor's maximum signal
    TButton* ReadSignal1_Button = nullptr;
    TButton* ReadSignal2_Button = nullptr;
    TButton* WriteSignalShift_Button = nullptr;
    TButton* WriteSignalSlope_Button = nullptr;
    // The transmitter page.
    TLabel* Label8 = nullptr;
    TLabel* SHTInt_Label = nullptr;  // shown in service mode: the internal characteristic
    TZEVGroupBox* SHTRH_ZEVGroupBox = nullptr;
    TZEVGroupBox* SHTTC_ZEVGroupBox = nullptr;
    TVivIdovEdit* SHTRH_VivIdovEdit = nullptr;  // the true humidity of the current point
    TVivIdovEdit* SHTTC_VivIdovEdit = nullptr;  // the true temperature of the current point
    TButton* SHTRHRead_Button = nullptr;
    TButton* SHTTCRead_Button = nullptr;
    TButton* SHTRHP1_Button = nullptr;
    TButton* SHTRHP2_Button = nullptr;
    TButton* SHTTCP1_Button = nullptr;
    TButton* SHTTCP2_Button = nullptr;
    TButton* ResetAdjCoefs_Button = nullptr;
    TZEVGroupBox* AdjAccess_ZEVGroupBox = nullptr;
    TZEVEdit* AdjAccessPassword_ZEVEdit = nullptr;
    TButton* AdjAccessLogEnter_Button = nullptr;
    TZEVGroupBox* AdjAccessLog_ZEVGroupBox = nullptr;
    TButton* AdjAccessLogRefresh_Button = nullptr;
    TZEVListBox* AdjAccessLog_ZEVListBox = nullptr;

    // ---- state ----
    Byte AdjStatus = 0;            // status byte of the request in flight (255 pending, 1 failed, 0 done)
    Integer SelectedSensorType = 1;  // index into the sensor type list, 1..16
    bool RoundingOn = true;        // spin edits round their value to 5 decimals on change
    String AdjErrorText;           // the engine's text of a failed request
    bool AccessLogWait = false;    // the window waits for its access-log reply; read by the engine
    // The instrument's access log as last read: how many accesses there were, the ring
    // position of the last one and the time (Unix seconds) of each position.
    Integer AccessCount = 0;
    Integer AccessIndex = 0;
    std::array<Integer, AccessLogSize> AccessTimes{};

    // ---- events ----
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void Adjustment_PageControlChange(TObject* Sender);
    void SensorType_ComboBoxChange(TObject* Sender);
    void VivIdovEditChange(TObject* Sender);
    void VivIdovEditKeyUp(TObject* Sender, Word& Key, TShiftState Shift);
    void WriteAnalog1Shift_ButtonClick(TObject* Sender);
    void WriteRefResP1_ButtonClick(TObject* Sender);
    void WriteRefResP2_ButtonClick(TObject* Sender);
    void WriteADCx8P1_ButtonClick(TObject* Sender);
    void WriteADCx8P2_ButtonClick(TObject* Sender);
    void WriteADCx1P1_ButtonClick(TObject* Sender);
    void WriteADCx1P2_ButtonClick(TObject* Sender);
    void WriteADCx1P3_ButtonClick(TObject* Sender);
    void ReadSignal1_ButtonClick(TObject* Sender);
    void ReadSignal2_ButtonClick(TObject* Sender);
    void WriteSignalShift_ButtonClick(TObject* Sender);
    void WriteSignalSlope_ButtonClick(TObject* Sender);
    void SHTRHRead_ButtonClick(TObject* Sender);
    void SHTTCRead_ButtonClick(TObject* Sender);
    void SHTRHP1_ButtonClick(TObject* Sender);
    void SHTRHP2_ButtonClick(TObject* Sender);
    void SHTTCP1_ButtonClick(TObject* Sender);
    void SHTTCP2_ButtonClick(TObject* Sender);
    void ResetAdjCoefs_ButtonClick(TObject* Sender);
    void AdjAccessLogEnter_ButtonClick(TObject* Sender);
    void AdjAccessLogRefresh_ButtonClick(TObject* Sender);
    void AdjAccessPassword_ZEVEditChange(TObject* Sender);
    void AdjAccessPassword_ZEVEditKeyUp(TObject* Sender, Word& Key, TShiftState Shift);

    // ---- procedures ----
    // The engine's requests run (Idle false) or are all done: the window waits while they
    // run and takes input again once they are done, unless a procedure still holds it
    // (between two of its requests, or while its result waits for the wait box's OK).
    void SetEngineIdle(bool Idle);
    // A procedure's end: the window is enabled and the wait box hidden.
    void EndBusy();
    // Enables the window, hides the wait box and shows the device error with Text.
    void ShowAdjustmentError(const String& Text);
    // Opens the grid's groups the active page works on.
    void AdjustmentPageSetup();
    // Asks whether to reset the selected sensor type's shift and slope, and does it.
    void ResetSensorCoefficients();
    // Measures the input with SensorType set for the while: the measured value and the
    // service input value; false (after the error box) when a request failed.
    bool MeasureADCPoint(Single* Measured, Single* Service, Integer SensorType);
    // Reads the raw row, writes its value as the measured point and then TrueValue as
    // the true one; the wait box shows Success. False (after the error box) when a
    // request failed.
    bool WriteSHTPoint(Integer MeasuredSlot, Integer TrueSlot, Integer RawSlot, Single TrueValue,
                       const String& Success);
    // Writes Value to the measured and then the true row of one point.
    bool WriteCoefficientPair(Integer TrueSlot, Integer MeasuredSlot, Single Value);
    // Takes the access count, the index and the 20 times from an access-log reply's
    // data. Data of another length leaves the log as it was; an index outside the ring
    // also does, and gives false (a malformed reply).
    bool ParseAccessLogReply(const Byte* Data, Integer Length);
    // The value cell of the entry password row: the password entered last.
    String EnteredAccessPassword() const;

private:
    bool Busy = false;  // a procedure holds the window: from its busy display until it ends
    bool ResultWaits = false;  // its result waits in the wait box for OK, which ends it

    // A procedure's hold of the window, from its busy display to every way out of it: a
    // way out that leaves the window held without a result waiting for OK, an error
    // among them, ends the procedure (EndBusy), so that the window never stays disabled
    // and impossible to close.
    class TBusyHold {
    public:
        explicit TBusyHold(TAdjustment_Form& Form);
        ~TBusyHold();
        TBusyHold(const TBusyHold&) = delete;
        TBusyHold& operator=(const TBusyHold&) = delete;

    private:
        TAdjustment_Form& FForm;
        int FErrors;  // errors on their way out when the hold began
    };

    void CreateDevicePage();
    void CreateSensorsPage();
    void CreateTransmitterPage();
    void FitPointButtons();
    TVivIdovEdit* AddSpinEdit(TWinControl* Page, const char* Name, const String& Caption, int Left, int Top);
    TButton* AddButton(TWinControl* Page, const char* Name, const String& Caption, int Left, int Top, int Width,
                       void (TAdjustment_Form::*Handler)(TObject*));
    // One read or write of the catalogue row in Slot, waited for; false (after the error
    // box) when it failed.
    bool CalibrationRequest(Integer Slot, bool Read);
    // Sets a float row's value and value cell, and writes it.
    bool WriteFloatRow(Integer Slot, Single Value);
    // Sets the sensor type row's value and cell.
    void SetSensorTypeRow(Integer Type);
    // The wait box: "please wait" shown with the window disabled, held until the
    // procedure ends; a result with its OK button, which has the keyboard and ends the
    // procedure (EndBusy).
    [[nodiscard]] TBusyHold ShowBusy();
    void ShowResult(const String& Text);
    // An out-of-range result: the window comes back and the user is told why.
    void RefuseResult(const String& Text);
    // The two-point characteristic: measures with SensorType, writes the measured point
    // and then the true value of TrueValue.
    void WriteCharacteristicPoint(Integer SensorType, TVivIdovEdit* TrueValue, Integer TrueSlot, Integer MeasuredSlot,
                                  const String& Success);
    void ReadSignal(TVivIdovEdit* Target);
    Integer ShiftSlot(Integer Type) const;
    Integer SlopeSlot(Integer Type) const;
    // The transmitter page: the slots of point Point's rows (0, 1 humidity; 2, 3
    // temperature) on the characteristic service mode selects, and a raw reading.
    Integer SHTTrueSlot(Integer Point) const;
    Integer SHTMeasuredSlot(Integer Point) const;
    void ReadSHTSensor(Integer RawSlot, TVivIdovEdit* Target);
    void WriteSHTPointOf(Integer Point, TVivIdovEdit* TrueValue, const String& Success);
    // Sets an integer row's value and value cell.
    void SetIntRow(Integer Slot, Integer Value, const String& Cell);
};

extern TAdjustment_Form* Adjustment_Form;
