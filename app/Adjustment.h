#pragma once
// The calibration window: one page for the device itself, one for the sensors of the
// universal analog input and one for the humidity and temperature transmitters. The
// main window opens it modally on one page; the model decides which pages exist. Every
// coefficient is a row of the main window's catalogue: the window sets the row's value
// and cell and queues its reads and writes one at a time, waiting for each.
#include "platform/ui/Forms.h"

class TButton;
class TComboBox;
class TLabel;
class TPageControl;
class TTabSheet;
class TVivIdovEdit;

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

    // ---- state ----
    Byte AdjStatus = 0;            // status byte of the request in flight (255 pending, 1 failed, 0 done)
    Integer SelectedSensorType = 1;  // index into the sensor type list, 1..16
    bool RoundingOn = true;        // spin edits round their value to 5 decimals on change
    String AdjErrorText;           // the engine's text of a failed request
    bool AccessLogWait = false;    // the window waits for its access-log reply; read by the engine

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

    // ---- procedures ----
    // Enables the window, hides the wait box and shows the device error with Text.
    void ShowAdjustmentError(const String& Text);
    // Opens the grid's groups the active page works on.
    void AdjustmentPageSetup();
    // Asks whether to reset the selected sensor type's shift and slope, and does it.
    void ResetSensorCoefficients();
    // Measures the input with SensorType set for the while: the measured value and the
    // service input value; false (after the error box) when a request failed.
    bool MeasureADCPoint(Single* Measured, Single* Service, Integer SensorType);

private:
    void CreateDevicePage();
    void CreateSensorsPage();
    TVivIdovEdit* AddSpinEdit(TTabSheet* Page, const char* Name, const String& Caption, int Left, int Top);
    TButton* AddButton(TTabSheet* Page, const char* Name, const String& Caption, int Left, int Top, int Width,
                       void (TAdjustment_Form::*Handler)(TObject*));
    // One read or write of the catalogue row in Slot, waited for; false (after the error
    // box) when it failed.
    bool CalibrationRequest(Integer Slot, bool Read);
    // Sets a float row's value and value cell, and writes it.
    bool WriteFloatRow(Integer Slot, Single Value);
    // Sets the sensor type row's value and cell.
    void SetSensorTypeRow(Integer Type);
    // The wait box: "please wait" shown with the window disabled; a result with its OK
    // button; or hidden with the window enabled again.
    void ShowBusy();
    void ShowResult(const String& Text);
    void EndBusy();
    // An out-of-range result: the window comes back and the user is told why.
    void RefuseResult(const String& Text);
    // The two-point characteristic: measures with SensorType, writes the measured point
    // and then the true value of TrueValue.
    void WriteCharacteristicPoint(Integer SensorType, TVivIdovEdit* TrueValue, Integer TrueSlot, Integer MeasuredSlot,
                                  const String& Success);
    void ReadSignal(TVivIdovEdit* Target);
    Integer ShiftSlot(Integer Type) const;
    Integer SlopeSlot(Integer Type) const;
};

extern TAdjustment_Form* Adjustment_Form;
