#pragma once
// Where a firm keeps one database for all its workstations: a PostgreSQL connection string
// (a URI or key=value words, as libpq reads them, so service=, PGPASSFILE and sslmode work)
// in the environment variable QUOTE_DATABASE, or else in the settings of the organisation
// SampleQuotation under database/connection (~/.config/SampleQuotation.conf, or for every
// user of the machine /etc/xdg/SampleQuotation.conf). The variable wins over the setting.
// With neither, every connection opens the data.mdb file its connection string names.
//
//   QUOTE_DATABASE="host=office-server dbname=quote user=clerk" Main

#include <QString>
#include <optional>

inline constexpr const char* kServerConnectionVariable = "QUOTE_DATABASE";
inline constexpr const char* kSettingsOrganisation = "SampleQuotation";
inline constexpr const char* kServerConnectionKey = "database/connection";

// The configured connection string, or nothing when the programs work on the file.
std::optional<QString> ConfiguredServerConnection();
