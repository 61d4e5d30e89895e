// Placeholder translation unit so the core library is never empty.
namespace plat {
int CorvaneBuildMarker() { return 1; }
}
