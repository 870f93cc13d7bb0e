// velt-testhub: the test hub of the tests and the demo (testhub_tool.h).
#include "utilities/shared/tool_args.h"
#include "utilities/testhub/testhub_tool.h"

int main(int argc, char** argv) {
  utility::RealToolHost real;
  utility::ToolHost host = real.host();
  return utility::RunTesthub(host, utility::Words(argc, argv));
}
