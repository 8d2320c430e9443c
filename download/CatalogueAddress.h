#pragma once
// Where the catalogue of map sets is read from. In order: the environment
// variable ZARNPICK_CATALOGUE, the string value "CatalogueURL" of the
// program key (HKEY_LOCAL_MACHINE\Software\Brightmoor\Zarnpick) in the
// registry file, and the address this build was made with
// (-DZARNPICK_CATALOGUE_ADDRESS="http://.../maps").

#include <QString>

#ifndef ZARNPICK_CATALOGUE_ADDRESS
#define ZARNPICK_CATALOGUE_ADDRESS "http://zarnpick.example.org/maps"
#endif

inline constexpr const char* DefaultCatalogueAddress = ZARNPICK_CATALOGUE_ADDRESS;

// registryPath: the registry file (RegistryStore::DefaultPath() in the
// program). Empty values count as not set.
QString CatalogueAddress(const QString& registryPath);
