#pragma once
// What every page needs from the shell: the device link, the log, the
// operator prompts, the busy state and the settings. Owned by the main window
// (or a test fixture); pages keep only the pointers.

namespace kesta {

class ComExchange;
class Discovery;
class DeviceRegistry;
class DeviceTreeModel;
class SysLogSink;
class Prompt;
class BusyState;
class AppSettings;

struct AppContext
{
    SysLogSink *log = nullptr;
    ComExchange *exchange = nullptr;
    Discovery *discovery = nullptr;
    DeviceRegistry *registry = nullptr; // the devices behind the adapters
    DeviceTreeModel *tree = nullptr;    // the device trees and the selected device
    Prompt *prompt = nullptr;
    BusyState *busy = nullptr;
    AppSettings *settings = nullptr;
};

} // namespace kesta
