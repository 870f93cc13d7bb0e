// velt-qwklist: lists a QWK or reply packet (qwklist_tool.h).
#include "utilities/qwklist/qwklist_tool.h"
#include "utilities/shared/tool_args.h"

int main(int argc, char** argv) {
  utility::RealToolHost real;
  utility::ToolHost host = real.host();
  return utility::RunQwklist(host, utility::Words(argc, argv));
}
