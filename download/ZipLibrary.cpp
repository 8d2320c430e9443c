/*
 * System leaves the loading to LoadedOnce and answers with what it keeps; Load builds the instance
 * inside the callable it gives LoadDynamicLibrary, which also carries the failure text back, and
 * the callable opens the file and then fills each pointer by name.
 */
#include "ZipLibrary.h"

const ZipLibrary* ZipLibrary::System(QString* failure)
{
    return LoadedOnce<ZipLibrary>(failure);
}

std::unique_ptr<const ZipLibrary> ZipLibrary::Load(const char* name, QString* failure)
{
    return LoadDynamicLibrary([name] {
        // Key is private, so the object can be made only from within ZipLibrary.
        auto made = std::make_unique<ZipLibrary>(Key{});
        made->FLibrary = DynamicLibrary::Open(name);
        // The opened library is held by the object itself and goes with it.
        const DynamicLibrary& zip = made->FLibrary;
        ZARN_RESOLVE(zip, *made, zip_open);
        ZARN_RESOLVE(zip, *made, zip_discard);
        ZARN_RESOLVE(zip, *made, zip_get_num_entries);
        ZARN_RESOLVE(zip, *made, zip_stat_init);
        ZARN_RESOLVE(zip, *made, zip_stat_index);
        ZARN_RESOLVE(zip, *made, zip_file_get_external_attributes);
        ZARN_RESOLVE(zip, *made, zip_compression_method_supported);
        ZARN_RESOLVE(zip, *made, zip_fopen_index);
        ZARN_RESOLVE(zip, *made, zip_fread);
        ZARN_RESOLVE(zip, *made, zip_fclose);
        ZARN_RESOLVE(zip, *made, zip_strerror);
        ZARN_RESOLVE(zip, *made, zip_file_strerror);
        ZARN_RESOLVE(zip, *made, zip_error_init_with_code);
        ZARN_RESOLVE(zip, *made, zip_error_strerror);
        ZARN_RESOLVE(zip, *made, zip_error_fini);
        return std::unique_ptr<const ZipLibrary>(std::move(made));
    }, failure);
}
