! The same million records as result_records.cpp, written by the Fortran
! runtime, for comparison of rates.
program result_records
  implicit none
  integer(8) :: i, count, t0, t1, rate
  real(8) :: x, y, c, z
  character(len=256) :: path, arg
  path = 'bench_records_f.txt'
  count = 1000000
  if (command_argument_count() >= 1) call get_command_argument(1, path)
  if (command_argument_count() >= 2) then
    call get_command_argument(2, arg)
    read(arg, *) count
  end if
  open(11, file=path, status='replace', action='write')
  call system_clock(t0, rate)
  do i = 0, count - 1
    x = 500000.0d0 + 25.0d0 * dble(mod(i, 1000_8))
    y = 4100000.0d0 + 25.0d0 * dble(i / 1000)
    c = 1.0d-3 * dble(mod(i, 9973_8)) + 0.123456d0
    z = dble(mod(i, 300_8)) * 0.5d0
    write(11, '(3(1X,F13.5),3(1X,F8.2),2X,A6,2X,A8,2X,I8.8,2X,A8)') &
      x, y, c, z, z + 1.25d0, 0.0d0, '1-HR', 'ALL', 16010100 + int(mod(i, 24_8)) + 1, 'NET1'
  end do
  close(11)
  call system_clock(t1)
  print '(F0.0)', dble(count) / (dble(t1 - t0) / dble(rate))
end program
