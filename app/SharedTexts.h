#pragma once
// The texts that more than one of the configurator's windows and engine routines show
// (captions, error texts, edit masks), kept here so that each is written once.

// The caption of the program's own message boxes and of its About box.
inline constexpr const char* ApplicationCaption = "Конфигуратор КВР - ЗУВ - Ярен-М";

// A reply whose function, address or length does not fit the request it answers.
inline constexpr const char* BadReplyContentText = "Ошибка Modbus: Неверное содержимое ответа";
// Put before the socket layer's own message when a TCP or UDP exchange fails.
inline constexpr const char* WinsockErrorPrefix = "Ошибка Winsock: ";
// Put before the text of a failed transaction in the boxes of procedures run on the instrument.
inline constexpr const char* DeviceErrorPrefix = "Ошибка при работе с устройством:\n\r";
// A procedure's request found the request queue full.
inline constexpr const char* NotQueuedText = "Запрос не поставлен в очередь";
// The wait box's text while a job or procedure runs.
inline constexpr const char* PleaseWaitText = "Пожалуйста ждите...";
// The caption of the boxes that say how a change of the network settings went.
inline constexpr const char* NetChangeCaption = "Изменение сетевых параметров";
// The instrument refused the network settings just written.
inline constexpr const char* NetChangeRejectedText = "Ошибка применения. Новые сетевые параметры отклонены.";

// The edit mask of a dotted IP address, three digits to each field.
inline constexpr const char* IPAddressEditMask = "!999.999.999.999;1;0";
// The instrument's address before the user gives one.
inline constexpr const char* DefaultDeviceIP = "192.168.000.254";
