// velt-mkbase: makes message bases and posts local messages
// (mkbase_tool.h).
#include "utilities/mkbase/mkbase_tool.h"
#include "utilities/shared/tool_args.h"

int main(int argc, char** argv) {
  utility::RealToolHost real;
  utility::ToolHost host = real.host();
  return utility::RunMkbase(host, utility::Words(argc, argv));
}
