C     SOLVER: SWEEPS A GRID UNTIL THE CHANGE IS SMALL.
C     MIXES BLOCK IFS, NESTED LABELLED LOOPS, JUMPS, CALLS,
C     A COMMON BLOCK AND A PARAMETER.
      SUBROUTINE SOLVE(U, N, TOL, IFLAG)
      INTEGER MAXIT
      PARAMETER (MAXIT = 500)
      INTEGER N, IFLAG, I, J, ITER
      DOUBLE PRECISION U(N, N), TOL, DIFF, OLD
      LOGICAL DONE
      COMMON /STATS/ ITER, DIFF
C     START
      IFLAG = 0
      DONE = .FALSE.
      ITER = 0
  100 CONTINUE
      ITER = ITER + 1
      DIFF = 0.0D0
      DO 20 J = 2, N - 1
         DO 10 I = 2, N - 1
            OLD = U(I, J)
            U(I, J) = 0.25D0 * (U(I-1, J) + U(I+1, J) +
     &                U(I, J-1) + U(I, J+1))
            IF (ABS(U(I, J) - OLD) .GT. DIFF) DIFF = ABS(U(I, J) - OLD)
   10    CONTINUE
   20 CONTINUE
      IF (DIFF .LT. TOL .OR. ITER .GE. MAXIT) THEN
         DONE = .TRUE.
      ELSE IF (MOD(ITER, 50) .EQ. 0) THEN
         CALL REPORT(ITER, DIFF)
      ELSE
         CALL TICK
      END IF
      IF (.NOT. DONE) GO TO 100
      IF (ITER .GE. MAXIT) IFLAG = 1
      RETURN
      END
