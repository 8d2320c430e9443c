#pragma once
// libzip, opened with dlopen when the first map set is unpacked instead of
// being linked, so that a start of the program never maps it and what it
// stands on. Only the functions the unpacking calls are resolved.

#include "core/DynamicLibrary.h"

#include <zip.h>

#include <QString>

#include <memory>

class ZipLibrary {
    struct Key {};

public:
    // Debian's runtime library (libzip4).
    static constexpr const char* SystemName = "libzip.so.4";

    // The system's library, opened on the first call (from any thread) and
    // kept until exit; null when it cannot be opened or lacks a function,
    // with the reason in failure on every call.
    static const ZipLibrary* System(QString* failure = nullptr);

    // Opens name and resolves every function below; null with the reason
    // in failure when that fails, and nothing stays open then.
    static std::unique_ptr<const ZipLibrary> Load(const char* name, QString* failure = nullptr);

    explicit ZipLibrary(Key) {}
    ZipLibrary(const ZipLibrary&) = delete;
    ZipLibrary& operator=(const ZipLibrary&) = delete;

    decltype(&::zip_open) zip_open = nullptr;
    decltype(&::zip_discard) zip_discard = nullptr;
    decltype(&::zip_get_num_entries) zip_get_num_entries = nullptr;
    decltype(&::zip_stat_init) zip_stat_init = nullptr;
    decltype(&::zip_stat_index) zip_stat_index = nullptr;
    decltype(&::zip_file_get_external_attributes) zip_file_get_external_attributes = nullptr;
    decltype(&::zip_compression_method_supported) zip_compression_method_supported = nullptr;
    decltype(&::zip_fopen_index) zip_fopen_index = nullptr;
    decltype(&::zip_fread) zip_fread = nullptr;
    decltype(&::zip_fclose) zip_fclose = nullptr;
    decltype(&::zip_strerror) zip_strerror = nullptr;
    decltype(&::zip_file_strerror) zip_file_strerror = nullptr;
    decltype(&::zip_error_init_with_code) zip_error_init_with_code = nullptr;
    decltype(&::zip_error_strerror) zip_error_strerror = nullptr;
    decltype(&::zip_error_fini) zip_error_fini = nullptr;

private:
    DynamicLibrary FLibrary;
};
