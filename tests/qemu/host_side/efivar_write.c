// Writes a UEFI variable through efivarfs as an operating system's tools do:
// efivar_write FILE DATA, where DATA holds the 32-bit attributes and then the value. Busybox cannot
// lift the immutable flag that the kernel puts on variables that it does not know.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  char data[8192];
  const int source = open(argv[2], O_RDONLY);
  const ssize_t size = source < 0 ? -1 : read(source, data, sizeof data);
  if (size <= 4) return 2;
  const int existing = open(argv[1], O_RDONLY);
  if (existing >= 0) {
    int flags = 0;
    if (ioctl(existing, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL) != 0) {
      flags &= ~FS_IMMUTABLE_FL;
      ioctl(existing, FS_IOC_SETFLAGS, &flags);
    }
    close(existing);
  }
  const int variable = open(argv[1], O_WRONLY | O_CREAT, 0644);
  if (variable < 0) return 1;
  return write(variable, data, (size_t)size) == size ? 0 : 1;
}
