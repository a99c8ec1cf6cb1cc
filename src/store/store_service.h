// Store files offered to the page through the command bridge: the rows
// store.load|get|set|delete|clear|keys|values|length|save|damage (granted),
// store.has|entries|reload|reset|get_store (host use only) and resources.close;
// and for texts too large for the bridge, store.text_read|text_upload|
// set_with_text with the route ondeo://app/__store/<token> (store/text_route.h).
#pragma once

#include <filesystem>

#include "lib/command_table.h"
#include "store/text_tokens.h"

namespace ondeo {

// Adds the store rows to `table`. Store files live in `data_dir`, created on
// the first save. Call once, on the main thread, before the window opens.
// Changes are emitted only while `listening` says the page listens (always
// when it is empty).
void register_store_service(CommandTable& table, EmitEvent emit, std::filesystem::path data_dir,
                            ListeningTo listening = {});

// Same, in the per-user application data directory ($XDG_DATA_HOME when set and
// absolute, else ~/.local/share, joined with "ch.mirsel.ondeo").
void register_store_service(CommandTable& table, EmitEvent emit, ListeningTo listening = {});

// Writes every open store file and returns when they are on disk. The host
// calls it at exit, on the main thread. Does nothing before registration.
void save_all_stores();

// The tokens behind the text route; tests hand uploads in through it.
store::TextTokens& store_text_tokens();

}  // namespace ondeo
