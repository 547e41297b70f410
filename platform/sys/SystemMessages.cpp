/*
 * Turns error numbers into Russian texts and into exceptions. One constant table serves both
 * FormatMessage, which fills a caller's buffer, and SysErrorMessage, which answers a String.
 * Win32Check and the two RaiseLastOSError functions build on the latter: a failed call's last
 * error is read, its text is looked up and an EOSError is thrown. The last error must therefore be
 * read before another call replaces it.
 */
#include "platform/sys/SystemMessages.h"

#include <cstring>

#include "platform/rtl/Format.h"
#include "platform/rtl/LastError.h"
#include "platform/sys/GlobalMemory.h"
#include "platform/sys/LocaleInfo.h"
#include "platform/sys/Process.h"

namespace {

struct TSystemMessage {
    DWORD Id;
    const char* Text;
};

// The numbers the layer's calls leave as their last error.
constexpr TSystemMessage Messages[] = {
    {ERROR_SUCCESS, "Операция успешно завершена."},
    {ERROR_FILE_NOT_FOUND, "Не удается найти указанный файл."},
    {ERROR_PATH_NOT_FOUND, "Не удается найти указанный путь."},
    {ERROR_ACCESS_DENIED, "Доступ запрещен."},
    {ERROR_INVALID_HANDLE, "Неверный дескриптор."},
    {ERROR_NOT_ENOUGH_MEMORY, "Недостаточно памяти для выполнения операции."},
    {ERROR_GEN_FAILURE, "Устройство, подключенное к системе, не работает."},
    {ERROR_NOT_SUPPORTED, "Запрос не поддерживается."},
    {ERROR_FILE_EXISTS, "Файл уже существует."},
    {ERROR_INVALID_PARAMETER, "Параметр задан неверно."},
    {ERROR_BUFFER_OVERFLOW, "Имя файла слишком длинное."},
    {ERROR_INSUFFICIENT_BUFFER, "Переданная область данных слишком мала."},
    {ERROR_MOD_NOT_FOUND, "Не найден указанный модуль."},
    {ERROR_PROC_NOT_FOUND, "Не найдена указанная процедура."},
    {ERROR_NOT_LOCKED, "Область не была заблокирована."},
    {ERROR_ALREADY_EXISTS, "Невозможно создать объект: он уже существует."},
    {ERROR_DIRECTORY, "Неверно задано имя папки."},
    {ERROR_NOT_OWNER, "Попытка освободить мьютекс, не принадлежащий вызывающему потоку."},
    {ERROR_MR_MID_NOT_FOUND, "Текст сообщения с этим номером не найден."},
    {ERROR_OPERATION_ABORTED, "Операция ввода-вывода прервана."},
    {ERROR_IO_INCOMPLETE, "Операция ввода-вывода еще не завершена."},
    {ERROR_IO_PENDING, "Операция ввода-вывода выполняется."},
    {ERROR_INVALID_FLAGS, "Недопустимые флаги."},
    {ERROR_TIMEOUT, "Операция не завершена за отведенное время."},
    {ERROR_RESOURCE_NAME_NOT_FOUND, "Не удается найти указанный ресурс."},
    // The result codes of the automation calls.
    {0x80010108u, "Объект отключен от своих клиентов."},            // RPC_E_DISCONNECTED
    {0x80020003u, "Элемент не найден."},                             // DISP_E_MEMBERNOTFOUND
    {0x80020004u, "Параметр не найден."},                            // DISP_E_PARAMNOTFOUND
    {0x80020005u, "Несоответствие типа."},                           // DISP_E_TYPEMISMATCH
    {0x80020006u, "Неизвестное имя."},                               // DISP_E_UNKNOWNNAME
    {0x80020009u, "Исключение."},                                    // DISP_E_EXCEPTION
    {0x8002000Bu, "Недопустимый индекс."},                           // DISP_E_BADINDEX
    {0x8002000Eu, "Недопустимое число параметров."},                 // DISP_E_BADPARAMCOUNT
    {0x8002000Fu, "Не указан обязательный параметр."},               // DISP_E_PARAMNOTOPTIONAL
    {0x800401E3u, "Операция недоступна."},                           // MK_E_UNAVAILABLE
    {0x800401F3u, "Недопустимая строка с указанием класса."},        // CO_E_CLASSSTRING
};

const char* FindSystemMessage(DWORD id) {
    // A linear search; null tells the callers that the number has no entry.
    for (const TSystemMessage& m : Messages)
        if (m.Id == id) return m.Text;
    return nullptr;
}

} // namespace

DWORD FormatMessage(DWORD Flags, const void*, DWORD MessageId, DWORD, char* Buffer, DWORD Size, void*) {
    // Only the table can be the source and only the caller's buffer the target, so the system flag
    // is required and the flags for other sources or an allocated buffer are refused. The source,
    // language and insert arguments are ignored.
    if ((Flags & FORMAT_MESSAGE_FROM_SYSTEM) == 0 ||
        (Flags & (FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_FROM_HMODULE)) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const char* text = FindSystemMessage(MessageId);
    if (text == nullptr) {
        SetLastError(ERROR_MR_MID_NOT_FOUND);
        return 0;
    }
    String message = text;
    // The line break is left out only when all bits of the width mask are set; another width still
    // gets it and wraps nothing.
    if ((Flags & FORMAT_MESSAGE_MAX_WIDTH_MASK) != FORMAT_MESSAGE_MAX_WIDTH_MASK) message += "\r\n";
    // The text is copied whole or not at all, unlike LoadString, which cuts it. A text of 17 bytes
    // grows to 19 with the line break, needs a Size of at least 20 and answers 19.
    if (Buffer == nullptr || Size < message.size() + 1) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(Buffer, message.c_str(), message.size() + 1);
    return static_cast<DWORD>(message.size());
}

String SysErrorMessage(DWORD ErrorCode) {
    // An unknown number gives an empty text and leaves the last error alone, whereas FormatMessage
    // sets it.
    const char* text = FindSystemMessage(ErrorCode);
    return text != nullptr ? String(text) : String();
}

// Takes the calling code's last error at once, so nothing that could change it should run between
// the failed call and this one.
void RaiseLastOSError() { RaiseLastOSError(GetLastError()); }

void RaiseLastOSError(DWORD LastError) {
    // With no error recorded there is no number to show, so the exception carries a general text
    // alone.
    if (LastError == 0) throw EOSError("A call to a system function failed");
    // The cast makes codes from 0x80000000 up negative: 0x80020009 becomes -2147352567 in the
    // text, while the exception also gets the unsigned value. A number the table lacks leaves
    // nothing after the colon.
    throw EOSError(Format("System error %d: %s", static_cast<int>(LastError), SysErrorMessage(LastError)), LastError);
}

// Made to be wrapped around a call: a nonzero result is passed through unchanged, and zero does
// not return, since RaiseLastOSError throws in both of its branches.
BOOL Win32Check(BOOL RetVal) {
    if (RetVal == 0) RaiseLastOSError();
    return RetVal;
}
