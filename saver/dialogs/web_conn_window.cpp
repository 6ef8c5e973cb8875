#include "saver/dialogs/web_conn_window.h"

namespace dialogs {

WebConn::WebConn(DialogContext& context) : FormWindow("WebConn", "WebConn", 4800, 3600), context_(context) {}

}  // namespace dialogs
