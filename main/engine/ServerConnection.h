#pragma once
// Where a firm keeps one database for all its workstations: a PostgreSQL connection string
// (a URI or key=value words, as libpq reads them, so service=, PGPASSFILE and sslmode work)
// in the environment variable QUOTE_DATABASE, or else in the settings of the organisation
// SampleQuotation under database/connection (~/.config/SampleQuotation.conf, or for every
// user of the machine SampleQuotation.conf in a folder of XDG_CONFIG_DIRS, /etc/xdg by
// default). The variable wins over the setting.
// With neither, every connection opens the data.mdb file its connection string names.
//
//   QUOTE_DATABASE="host=office-server dbname=quote user=clerk" Main

#include <QString>
#include <chrono>
#include <optional>

inline constexpr const char* kServerConnectionVariable = "QUOTE_DATABASE";
inline constexpr const char* kSettingsOrganisation = "SampleQuotation";
inline constexpr const char* kServerConnectionKey = "database/connection";
// The longest a program waits for the server without an answer, in whole seconds, before it
// gives the command up: 30 unless the setting database/timeout says otherwise.
inline constexpr const char* kServerWaitKey = "database/timeout";
inline constexpr std::chrono::seconds kDefaultServerWait{30};

// The configured connection string, or nothing when the programs work on the file. The setting
// is read as its line is written (commas, semicolons, quotes and all); one that is there but
// empty, unreadable or holding a password throws EDatabaseError naming the setting and its
// file, so that no program quietly falls back to data.mdb:
//
//   [database]
//   connection=host=office-a,office-b dbname=quote target_session_attrs=read-write
std::optional<QString> ConfiguredServerConnection();

// Any setting of the programs ("output/firm_name"), read as its line is written in the first
// settings file that holds it (commas, semicolons and all; quotes QSettings wrote taken off);
// nothing when none does. A file that is there but cannot be read throws EDatabaseError.
std::optional<QString> ConfiguredSetting(const char* key);

// The longest wait for the server's answer; a setting that is no whole number of seconds from
// 1 to 3600 throws EDatabaseError naming it and its file.
std::chrono::seconds ConfiguredServerWait();
