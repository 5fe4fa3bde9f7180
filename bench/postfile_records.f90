! The same post file as postfile_records.cpp, written by the Fortran
! runtime: 10,000 receptors, one output type, a block every hour, as PLOT
! lines or as UNFORM records. Prints the seconds it took.
!
!     postfile_records plot|unform file [hours]
program postfile_records
  implicit none
  integer, parameter :: nrec = 10000
  integer :: days(12) = (/31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31/)
  real(8) :: axr(nrec), ayr(nrec), azelev(nrec), azhill(nrec), azflag(nrec), val(nrec)
  character(len=8) :: netid(nrec), grpid
  character(len=5) :: chrave
  character(len=200) :: pstfrm
  character(len=256) :: path, form, arg
  integer :: i, h, hours, kurdat, day, month, kave
  integer(8) :: t0, t1, rate
  logical :: text
  call get_command_argument(1, form)
  call get_command_argument(2, path)
  hours = 744
  if (command_argument_count() >= 3) then
    call get_command_argument(3, arg)
    read(arg, *) hours
  end if
  text = form == 'plot'
  pstfrm = '(3(1X,F13.5),3(1X,F8.2),2X,A6,2X,A8,2X,I8.8,2X,A8)'
  chrave = ' 1-HR'
  grpid = 'ALL'
  kave = 1
  do i = 1, nrec
    axr(i) = 500000.0d0 + 25.0d0 * dble(mod(i - 1, 100))
    ayr(i) = 4100000.0d0 + 25.0d0 * dble((i - 1) / 100)
    azelev(i) = dble(mod(i - 1, 300)) * 0.5d0
    azhill(i) = azelev(i) + 1.25d0
    azflag(i) = 0.0d0
    netid(i) = 'GRID1'
  end do
  if (text) then
    open(11, file=path, status='replace', action='write')
  else
    open(11, file=path, status='replace', action='write', form='unformatted')
  end if
  call system_clock(t0, rate)
  do h = 1, hours
    do i = 1, nrec
      val(i) = 1.0d-3 * dble(mod(h * 7919 + (i - 1) * 31, 9973)) + 0.123456d0
    end do
    day = (h - 1) / 24 + 1
    month = 1
    do while (month < 12 .and. day > days(month))
      day = day - days(month)
      month = month + 1
    end do
    kurdat = 21000000 + month * 10000 + day * 100 + mod(h - 1, 24) + 1
    if (text) then
      do i = 1, nrec
        write(11, pstfrm) axr(i), ayr(i), val(i), azelev(i), azhill(i), azflag(i), &
          chrave, grpid, kurdat, netid(i)
      end do
    else
      write(11) kurdat, kave, grpid, (val(i), i = 1, nrec)
    end if
    flush(11)
  end do
  close(11)
  call system_clock(t1)
  print '(F0.6)', dble(t1 - t0) / dble(rate)
end program
